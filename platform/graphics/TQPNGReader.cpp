/*
 * Feeds libpng from a borrowed byte array and turns its errors into a stored message and a long
 * jump. The object registers itself as both error and io pointer, which is how the static
 * callbacks find it, so it must stay at one address.
 */
#include "platform/graphics/TQPNGReader.h"

#include <png.h>

#include <cstring>

namespace kavrit {

namespace {

void quietWarning(png_structp, png_const_charp) {}

}  // namespace

TQPNGReader::TQPNGReader(const QByteArray& bytes)
    : data_(reinterpret_cast<const unsigned char*>(bytes.constData())), size_(std::size_t(bytes.size())) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, fail, quietWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (info_) png_set_read_fn(png_, this, read);
}

TQPNGReader::~TQPNGReader() { png_destroy_read_struct(png_ ? &png_ : nullptr, info_ ? &info_ : nullptr, nullptr); }

void TQPNGReader::read(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<TQPNGReader*>(png_get_io_ptr(png));
    // at_ never exceeds size_, so the subtraction cannot wrap, while at_ + length could. png_error
    // does not return.
    if (length > reader->size_ - reader->at_) png_error(png, "the data ends early");
    std::memcpy(out, reader->data_ + reader->at_, length);
    reader->at_ += length;
}

void TQPNGReader::fail(png_structp png, png_const_charp message) {
    auto* reader = static_cast<TQPNGReader*>(png_get_error_ptr(png));
    std::strncpy(reader->message_, message ? message : "", sizeof reader->message_ - 1);
    png_longjmp(png, 1);
}

}  // namespace kavrit
