// Why libjpeg-turbo directly rather than Qt's JPEG plugin: the plugin offers only a process-wide
// allocation limit, not a refusal from this picture's header before any pixel memory is taken, and
// its encoder's bytes follow whatever Qt version is installed, while the designer must write the
// same bytes for the same pixels. Errors come back through setjmp instead of ending the process.

#include "media/Jpeg.h"

#include <QtEndian>

#include <csetjmp>
#include <cstdlib>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <vector>

#include <jpeglib.h>

namespace plk {

namespace {

// A damaged progressive picture can hold thousands of tiny scans, each of which makes the
// library walk the whole coefficient buffer again: cap them as libjpeg-turbo's own tools do.
constexpr int kMaxScans = 500;
// Coefficient buffers of progressive pictures: at most 4 components of 2 bytes per pixel.
constexpr qint64 kWorkBytesPerPixel = 8;
constexpr qint64 kWorkBytesSpare = qint64(16) * 1024 * 1024;

struct TErrorManager {
    jpeg_error_mgr Pub;
    jmp_buf Escape;
};

struct TProgress {
    jpeg_progress_mgr Pub;
};

// The library's default error handler ends the process; ours jumps back to the decoder.
[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<TErrorManager *>(cinfo->err);
    std::longjmp(err->Escape, 1);
}

// Warnings (a picture cut short, say) are not worth printing: the picture is shown as far as it goes.
void OutputMessage(j_common_ptr) {}

// The library's errors jump back to us, its warnings go nowhere.
jpeg_error_mgr *OurErrors(TErrorManager &e)
{
    jpeg_std_error(&e.Pub);
    e.Pub.error_exit = ErrorExit;
    e.Pub.output_message = OutputMessage;
    return &e.Pub;
}

void Progress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans)
        ErrorExit(cinfo);
}

// Everything that must survive a longjmp lives here, in memory the decoding frame does not own.
struct TDecodeState {
    jpeg_decompress_struct Info{}; // zeroed, so destroying it is safe however early a jump comes
    TErrorManager Error;
    TProgress Watch;
    QImage Image;
    std::vector<JSAMPLE> Row;
    bool Created = false;
};

// Returns false for every failure. All C++ objects touched here belong to *s, which outlives the
// jump, and no object with a destructor is created between setjmp and the calls that may jump.
bool Decode(TDecodeState *s, const unsigned char *data, unsigned long size, qint64 maxPixels)
{
    s->Info.err = OurErrors(s->Error);
    if (setjmp(s->Error.Escape))
        return false;

    s->Created = true;
    jpeg_create_decompress(&s->Info);
    s->Watch.Pub.progress_monitor = Progress;
    s->Info.progress = &s->Watch.Pub;
    jpeg_mem_src(&s->Info, data, size);
    if (jpeg_read_header(&s->Info, TRUE) != JPEG_HEADER_OK)
        return false;

    const qint64 w = s->Info.image_width;
    const qint64 h = s->Info.image_height;
    if (w <= 0 || h <= 0 || w > MaxJpegSide || h > MaxJpegSide || w * h > maxPixels)
        return false;
    // Beyond this the library would need a backing store, which it does not have: it fails
    // cleanly instead of taking memory the header does not justify.
    s->Info.mem->max_memory_to_use = long(w * h * kWorkBytesPerPixel + kWorkBytesSpare);

    const bool cmyk = s->Info.jpeg_color_space == JCS_CMYK || s->Info.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        s->Info.out_color_space = JCS_CMYK;
    else
        s->Info.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

    if (!jpeg_start_decompress(&s->Info))
        return false;
    if (qint64(s->Info.output_width) != w || qint64(s->Info.output_height) != h)
        return false;

    s->Image = QImage(int(w), int(h), QImage::Format_RGB32);
    if (s->Image.isNull())
        return false;
    if (cmyk)
        s->Row.resize(size_t(w) * 4);

    while (s->Info.output_scanline < s->Info.output_height) {
        const int y = int(s->Info.output_scanline);
        auto *line = reinterpret_cast<QRgb *>(s->Image.scanLine(y));
        JSAMPROW target = cmyk ? s->Row.data() : reinterpret_cast<JSAMPROW>(line);
        if (jpeg_read_scanlines(&s->Info, &target, 1) != 1)
            return false; // a memory source never suspends; no progress means something is wrong
        if (cmyk) {
            // Adobe writes CMYK inverted, and practically every CMYK JPEG comes from Adobe.
            const JSAMPLE *in = s->Row.data();
            for (qint64 x = 0; x < w; ++x, in += 4) {
                const int k = in[3];
                line[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
            }
        }
    }
    jpeg_finish_decompress(&s->Info);
    return true;
}

} // namespace

QImage DecodeJpeg(QByteArrayView bytes, qint64 maxPixels)
{
    if (bytes.isEmpty())
        return QImage();
    TDecodeState state;
    const bool ok = Decode(&state, reinterpret_cast<const unsigned char *>(bytes.data()),
                           static_cast<unsigned long>(bytes.size()), maxPixels);
    if (state.Created)
        jpeg_destroy_decompress(&state.Info);
    return ok ? state.Image : QImage();
}

namespace {

struct TEncodeState {
    jpeg_compress_struct Info{};
    TErrorManager Error;
    unsigned char *Out = nullptr;
    unsigned long OutSize = 0;
    std::vector<JSAMPLE> Row;
    bool Created = false;
};

// As Decode: every object a jump could skip belongs to *s.
bool Encode(TEncodeState *s, const QImage &src, int quality)
{
    s->Info.err = OurErrors(s->Error);
    if (setjmp(s->Error.Escape))
        return false;

    s->Created = true;
    jpeg_create_compress(&s->Info);
    jpeg_mem_dest(&s->Info, &s->Out, &s->OutSize);
    s->Info.image_width = JDIMENSION(src.width());
    s->Info.image_height = JDIMENSION(src.height());
    s->Info.input_components = 3;
    s->Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s->Info);
    jpeg_set_quality(&s->Info, quality, TRUE);
    // No time stamps or other varying markers: the same picture encodes to the same bytes.
    s->Info.write_JFIF_header = TRUE;
    jpeg_start_compress(&s->Info, TRUE);
    s->Row.resize(size_t(src.width()) * 3);
    while (s->Info.next_scanline < s->Info.image_height) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(int(s->Info.next_scanline)));
        for (int x = 0; x < src.width(); ++x) {
            s->Row[size_t(3 * x)] = JSAMPLE(qRed(line[x]));
            s->Row[size_t(3 * x + 1)] = JSAMPLE(qGreen(line[x]));
            s->Row[size_t(3 * x + 2)] = JSAMPLE(qBlue(line[x]));
        }
        JSAMPROW row = s->Row.data();
        jpeg_write_scanlines(&s->Info, &row, 1);
    }
    jpeg_finish_compress(&s->Info);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage &img, int quality)
{
    if (img.isNull() || img.width() > MaxJpegSide || img.height() > MaxJpegSide ||
        qint64(img.width()) * img.height() > MaxJpegPixels)
        return QByteArray();
    const QImage src = img.convertToFormat(QImage::Format_RGB32);
    TEncodeState state;
    const bool ok = Encode(&state, src, qBound(1, quality, 100));
    if (state.Created)
        jpeg_destroy_compress(&state.Info);
    QByteArray out;
    if (ok && state.Out)
        out = QByteArray(reinterpret_cast<const char *>(state.Out), qsizetype(state.OutSize));
    free(state.Out);
    return out;
}

} // namespace plk
