#include "platform/foundation/AttributedStringText.h"

#include "platform/foundation/Invariant.h"

#include <algorithm>
#include <cstring>

namespace kavrit {

const qsizetype AttributedStringText::kGapFrom = kTQCheckInvariants ? 64 : qsizetype(1) << 14;

namespace {

void copyUnits(char16_t* to, const char16_t* from, qsizetype n) {
    if (n > 0) std::memcpy(to, from, std::size_t(n) * sizeof(char16_t));
}

void moveUnits(char16_t* to, const char16_t* from, qsizetype n) {
    if (n > 0) std::memmove(to, from, std::size_t(n) * sizeof(char16_t));
}

// Room a gap starts with, or is grown to beyond what an edit needs.
qsizetype spareRoom(qsizetype size) { return std::max<qsizetype>(size / 8, 1024); }

}  // namespace

AttributedStringText& AttributedStringText::operator=(const AttributedStringText& other) {
    if (this != &other) *this = other.whole();
    return *this;
}

QString AttributedStringText::whole() const {
    if (!gapped_ || flatMade_.load(std::memory_order_acquire)) return flat_;
    return mid(0, size());
}

AttributedStringText& AttributedStringText::operator=(QString text) {
    flat_ = std::move(text);
    buffer_ = {};
    gapStart_ = gapEnd_ = 0;
    gapped_ = false;
    editsUnread_ = 0;
    flatMade_.store(false, std::memory_order_relaxed);
    return *this;
}

const QString& AttributedStringText::string() const {
    if (!asked_.load(std::memory_order_relaxed)) asked_.store(true, std::memory_order_relaxed);
    if (!gapped_ || flatMade_.load(std::memory_order_acquire)) return flat_;
    const std::lock_guard lock(flatLock_);
    if (!flatMade_.load(std::memory_order_relaxed)) {
        QString flat(size(), Qt::Uninitialized);
        copyOut(0, flat.size(), reinterpret_cast<char16_t*>(flat.data()));
        const_cast<QString&>(flat_) = std::move(flat);
        flatMade_.store(true, std::memory_order_release);
    }
    return flat_;
}

void AttributedStringText::copyOut(qsizetype from, qsizetype n, char16_t* out) const {
    const qsizetype gap = gapEnd_ - gapStart_;
    const qsizetype before = std::clamp<qsizetype>(gapStart_ - from, 0, n);
    copyUnits(out, buffer_.units.get() + from, before);
    copyUnits(out + before, buffer_.units.get() + from + before + gap, n - before);
}

QString AttributedStringText::mid(qsizetype position, qsizetype n) const {
    if (!gapped_) return flat_.mid(position, n);
    if (n <= 0) return {};
    QString out(n, Qt::Uninitialized);
    copyOut(position, n, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

QStringView AttributedStringText::view(qsizetype position, qsizetype n, QString& scratch) const {
    if (!gapped_) return QStringView(flat_).mid(position, n);
    if (position + n <= gapStart_) return {buffer_.units.get() + position, n};
    if (position >= gapStart_) return {buffer_.units.get() + position + (gapEnd_ - gapStart_), n};
    scratch = mid(position, n);
    return scratch;
}

void AttributedStringText::replace(qsizetype position, qsizetype n, QStringView text) {
    if (asked_.exchange(false, std::memory_order_relaxed)) editsUnread_ = 0;
    ++editsUnread_;
    const qsizetype newSize = size() - n + text.size();
    if (gapped_ && (editsUnread_ == 1 || newSize < kGapFrom / 2)) becomeFlat();
    if (!gapped_ && editsUnread_ >= 2 && newSize >= kGapFrom) becomeGapped(position, text.size());
    if (!gapped_) {
        flat_.replace(position, n, text.data(), text.size());
        return;
    }
    moveGapTo(position);
    gapEnd_ += n;
    makeRoom(text.size());
    copyUnits(buffer_.units.get() + gapStart_, text.utf16(), text.size());
    gapStart_ += text.size();
    flat_ = QString();
    flatMade_.store(false, std::memory_order_relaxed);
}

void AttributedStringText::becomeGapped(qsizetype position, qsizetype room) {
    const qsizetype size = flat_.size();
    const qsizetype gap = room + spareRoom(size);
    buffer_.size = size + gap;
    buffer_.units = std::make_unique_for_overwrite<char16_t[]>(std::size_t(buffer_.size));
    const auto* units = reinterpret_cast<const char16_t*>(flat_.utf16());
    copyUnits(buffer_.units.get(), units, position);
    copyUnits(buffer_.units.get() + position + gap, units + position, size - position);
    gapStart_ = position;
    gapEnd_ = position + gap;
    gapped_ = true;
    flat_ = QString();
    flatMade_.store(false, std::memory_order_relaxed);
}

void AttributedStringText::becomeFlat() {
    if (!flatMade_.load(std::memory_order_relaxed)) flat_ = mid(0, size());
    buffer_ = {};
    gapStart_ = gapEnd_ = 0;
    gapped_ = false;
    flatMade_.store(false, std::memory_order_relaxed);
}

void AttributedStringText::moveGapTo(qsizetype position) {
    char16_t* units = buffer_.units.get();
    if (position < gapStart_) {
        const qsizetype d = gapStart_ - position;
        moveUnits(units + gapEnd_ - d, units + position, d);
        gapStart_ -= d;
        gapEnd_ -= d;
    } else if (position > gapStart_) {
        const qsizetype d = position - gapStart_;
        moveUnits(units + gapStart_, units + gapEnd_, d);
        gapStart_ += d;
        gapEnd_ += d;
    }
}

void AttributedStringText::makeRoom(qsizetype n) {
    if (gapEnd_ - gapStart_ >= n) return;
    const qsizetype size = this->size();
    const qsizetype tail = buffer_.size - gapEnd_;
    Buffer grown;
    grown.size = size + n + spareRoom(size);
    grown.units = std::make_unique_for_overwrite<char16_t[]>(std::size_t(grown.size));
    copyUnits(grown.units.get(), buffer_.units.get(), gapStart_);
    copyUnits(grown.units.get() + grown.size - tail, buffer_.units.get() + gapEnd_, tail);
    gapEnd_ = grown.size - tail;
    buffer_ = std::move(grown);
}

}  // namespace kavrit
