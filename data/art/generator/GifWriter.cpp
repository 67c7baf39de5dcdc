#include "GifWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace art {

namespace {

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

    int colourCount = 256;
    std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(256, nullptr));
    if (!map || GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  &colourCount, red.data(), green.data(), blue.data(),
                                  indices.data(), map->Colors) != GIF_OK) {
        *error = QStringLiteral("cannot reduce the colours of %1").arg(path);
        return false;
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    int status = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(
        EGifOpenFileName(QFile::encodeName(path).constData(), false, &status));
    if (!gif) {
        *error = QStringLiteral("cannot create %1: %2")
                     .arg(path, QString::fromLatin1(GifErrorString(status)));
        return false;
    }
    bool ok = EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif.get(), indices.data() + static_cast<size_t>(y) * width, width) ==
             GIF_OK;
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
