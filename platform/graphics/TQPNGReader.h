#pragma once
// libpng reading over bytes in memory, shared by the PNG decoders: the reader and its information,
// destroyed however reading ends; libpng's warnings are quiet and its message of the failure that
// ended the reading is kept. libpng's errors leave by a long jump to the caller's setjmp on
// png_jmpbuf(png()): only trivially destructible objects may live in that frame.

#include <QByteArray>

#include <png.h>

#include <cstddef>

namespace kavrit {

class TQPNGReader {
public:
    // bytes must outlive the reader.
    explicit TQPNGReader(const QByteArray& bytes);
    ~TQPNGReader();
    TQPNGReader(const TQPNGReader&) = delete;
    TQPNGReader& operator=(const TQPNGReader&) = delete;

    bool ok() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    // Empty until a failure ended the reading.
    const char* failureMessage() const { return message_; }

private:
    static void read(png_structp png, png_bytep out, png_size_t length);
    static void fail(png_structp png, png_const_charp message);

    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    char message_[128] = {};
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace kavrit
