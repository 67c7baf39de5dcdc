#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Window names mapped to the factories that build them, filled in by the code
// that provides the windows before the main window opens. A pair of twin
// windows (small set, large set) shares one factory, which is told the set;
// a window of one design only is built for the set of the current screen.
// The factory type is the caller's, so the registry needs no widgets.
template <typename Factory>
class WindowRegistry {
public:
    struct Entry {
        Factory factory;
        std::optional<bool> smallSet; // the twin's own set; nullopt: one design
    };

    // A later registration of a name replaces the earlier one.
    void registerTwins(const QString& smallName, const QString& largeName, Factory factory) {
        m_entries.insert(smallName, {factory, true});
        m_entries.insert(largeName, {std::move(factory), false});
    }
    void registerSingle(const QString& name, Factory factory) {
        m_entries.insert(name, {std::move(factory), std::nullopt});
    }

    bool isRegistered(const QString& name) const {
        const auto it = m_entries.constFind(name);
        return it != m_entries.cend() && bool(it->factory);
    }
    // A copy: a window may register further windows while it runs.
    std::optional<Entry> find(const QString& name) const {
        if (!isRegistered(name))
            return std::nullopt;
        return m_entries.value(name);
    }
    QStringList names() const { return m_entries.keys(); }
    void clear() { m_entries.clear(); }

private:
    QHash<QString, Entry> m_entries;
};
