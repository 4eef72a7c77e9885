#pragma once
// libpng reading over bytes in memory, shared by the PNG decoders: the reader and its information,
// destroyed however reading ends; libpng's warnings are quiet and its message of the failure that
// ended the reading is kept. libpng's errors leave by a long jump to the caller's setjmp on
// png_jmpbuf(png()): only trivially destructible objects may live in that frame.

#include <QByteArray>

#include <cstddef>

// libpng's own types (png_structp and png_infop are pointers to them), so that png.h stays in
// the sources.
struct png_struct_def;
struct png_info_def;

namespace kavrit {

class TQPNGReader {
public:
    // bytes must outlive the reader.
    explicit TQPNGReader(const QByteArray& bytes);
    ~TQPNGReader();
    TQPNGReader(const TQPNGReader&) = delete;
    TQPNGReader& operator=(const TQPNGReader&) = delete;

    bool ok() const { return png_ && info_; }
    png_struct_def* png() const { return png_; }
    png_info_def* info() const { return info_; }
    // Empty until a failure ended the reading.
    const char* failureMessage() const { return message_; }

private:
    static void read(png_struct_def* png, unsigned char* out, std::size_t length);
    static void fail(png_struct_def* png, const char* message);

    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    char message_[128] = {};
    png_struct_def* png_ = nullptr;
    png_info_def* info_ = nullptr;
};

}  // namespace kavrit
