/*
 * Writes a GIF through giflib in stages. The image is flattened onto an opaque background and
 * split into channel planes. GifQuantizeBuffer then picks up to 255 colours and an index per
 * pixel. The palette is reworked so pixels of exactly the background colour use a reserved entry
 * and every other used entry holds the mean of its pixels. The file is opened by hand with mode
 * 0644 and handed to giflib for one screen, one image and its rows; any failure returns false with
 * a message in *error.
 */
#include "GifWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace art {

namespace {

constexpr mode_t kShippedFileMode = 0644;

// Closes the handle on early returns; the normal path releases it and closes it itself so the
// close status can be checked.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
};

struct MapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

} // namespace

bool saveGif(const QImage& image, const QString& path, QString* error, const QColor& background) {
    const int width = image.width();
    const int height = image.height();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);

    // GIF has no alpha channel, so transparent parts take the background colour.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(background);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }

    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indices(pixels);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            red[i] = static_cast<GifByteType>(qRed(line[x]));
            green[i] = static_cast<GifByteType>(qGreen(line[x]));
            blue[i] = static_cast<GifByteType>(qBlue(line[x]));
        }
    }

    // 255 colours from the quantiser; the last entry is reserved for the exact
    // background colour, so flat areas keep their true colour.
    int colourCount = 255;
    // colourCount goes in as a limit of 255, and the code uses its value after the call as the
    // number of filled entries. Index 255 stays free for the background.
    std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(256, nullptr));
    if (!map || GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  &colourCount, red.data(), green.data(), blue.data(),
                                  indices.data(), map->Colors) != GIF_OK) {
        *error = QStringLiteral("cannot reduce the colours of %1").arg(path);
        return false;
    }

    // The quantiser works on 5-bit channels (white comes out as 248,248,248):
    // give every palette entry the exact mean of the pixels mapped to it, and
    // send pixels of exactly the background colour to the reserved entry.
    constexpr int kBackgroundIndex = 255;
    const QRgb backgroundRgb = background.rgb();
    for (size_t i = 0; i < pixels; ++i) {
        if (qRgb(red[i], green[i], blue[i]) == backgroundRgb)
            indices[i] = kBackgroundIndex;
    }
    // Per-entry totals for rounded means: three pixels with red 250, 251 and 251 sum to 752, and
    // (752 + 1) / 3 gives 251.
    std::vector<quint64> sums(static_cast<size_t>(colourCount) * 3, 0);
    std::vector<quint64> counts(static_cast<size_t>(colourCount), 0);
    for (size_t i = 0; i < pixels; ++i) {
        const size_t k = indices[i];
        if (k == kBackgroundIndex)
            continue;
        sums[k * 3] += red[i];
        sums[k * 3 + 1] += green[i];
        sums[k * 3 + 2] += blue[i];
        ++counts[k];
    }
    for (int k = 0; k < colourCount; ++k) {
        const quint64 n = counts[static_cast<size_t>(k)];
        // Entries no pixel uses keep the quantiser's colour.
        if (n == 0)
            continue;
        auto mean = [&](int channel) {
            return static_cast<GifByteType>((sums[static_cast<size_t>(k) * 3 + channel] + n / 2) /
                                            n);
        };
        map->Colors[k] = GifColorType{mean(0), mean(1), mean(2)};
    }
    for (int k = colourCount; k < 256; ++k)
        map->Colors[k] = GifColorType{0, 0, 0};
    map->Colors[kBackgroundIndex] = GifColorType{static_cast<GifByteType>(qRed(backgroundRgb)),
                                                 static_cast<GifByteType>(qGreen(backgroundRgb)),
                                                 static_cast<GifByteType>(qBlue(backgroundRgb))};

    QDir().mkpath(QFileInfo(path).absolutePath());
    // giflib would create the file readable by its owner only; the pictures
    // are shipped, and every user of the installed tree reads them.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kShippedFileMode);
    // The mode given to open is reduced by the process umask, so fchmod sets 0644 explicitly
    // afterwards.
    if (fd < 0 || ::fchmod(fd, kShippedFileMode) != 0) {
        *error = QStringLiteral("cannot create %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    int status = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileHandle(fd, &status));
    if (!gif) {
        ::close(fd);
        *error = QStringLiteral("cannot create %1: %2")
                     .arg(path, QString::fromLatin1(GifErrorString(status)));
        return false;
    }
    // Colour resolution 8, background index 0 and the global palette; the image fills the whole
    // screen, is not interlaced and has no local palette.
    bool ok = EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_OK;
    // Rows go top to bottom from the index plane, and the loop stops at the first failed line.
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif.get(), indices.data() + static_cast<size_t>(y) * width, width) ==
             GIF_OK;
    // Released first so the deleter does not close it a second time; a failed close also fails the
    // write.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &status) != GIF_OK)
        ok = false;
    if (!ok) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace art
