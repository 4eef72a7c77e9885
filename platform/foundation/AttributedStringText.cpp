/*
 * Keeps the text in a QString until a long one is edited repeatedly, then in a buffer whose gap
 * moves to each edit. replace() chooses the form first, then moves the gap, widens it over the
 * removed units and fills it. string() rebuilds or replays the whole copy in flat_ under the gap's
 * lock, and flatMade publishes it to concurrent readers.
 */
#include "platform/foundation/AttributedStringText.h"

#include "platform/foundation/Invariant.h"

#include <algorithm>
#include <cstring>

namespace kavrit {

// A gapped text goes back to flat only below half of this, 8192 units for the larger value, so a
// length wavering around the limit does not convert at every edit.
const qsizetype AttributedStringText::kGapFrom = kTQCheckInvariants ? 64 : qsizetype(1) << 14;

namespace {

// n counts units, not bytes. The test also keeps the null pointer of an empty piece away from
// memcpy.
void copyUnits(char16_t* to, const char16_t* from, qsizetype n) {
    if (n > 0) std::memcpy(to, from, std::size_t(n) * sizeof(char16_t));
}

// Source and target overlap when the gap is shorter than the distance it travels, hence memmove.
void moveUnits(char16_t* to, const char16_t* from, qsizetype n) {
    if (n > 0) std::memmove(to, from, std::size_t(n) * sizeof(char16_t));
}

std::atomic<std::uint64_t> flattened{0};

// Kept out of line: a debugger stops here to find what made a text whole.
[[gnu::noinline]] void countFlattening() { flattened.fetch_add(1, std::memory_order_relaxed); }

// Edits noted for replay on a kept whole text; past them it is let go, and made afresh if asked for.
constexpr std::size_t kMostUnreplayed = 32;
// Spare units reserved in a whole copy, so that replayed insertions need not reallocate it at
// once.
constexpr qsizetype kReplayRoom = 4096;

// Room a gap starts with, or is grown to beyond what an edit needs.
qsizetype spareRoom(qsizetype size) { return std::max<qsizetype>(size / 8, 1024); }

}  // namespace

QString SplitTextView::mid(qsizetype position, qsizetype n) const {
    if (n <= 0) return {};
    if (position + n <= head_.size()) return head_.mid(position, n).toString();
    if (position >= head_.size()) return tail_.mid(position - head_.size(), n).toString();
    // The range straddles both pieces: with a head of 10 units, position 8 and n 5, two units come
    // from head and three from tail.
    QString out(n, Qt::Uninitialized);
    const qsizetype before = head_.size() - position;
    copyUnits(reinterpret_cast<char16_t*>(out.data()), head_.utf16() + position, before);
    copyUnits(reinterpret_cast<char16_t*>(out.data()) + before, tail_.utf16(), n - before);
    return out;
}

std::uint64_t AttributedStringText::flattenings() { return flattened.load(std::memory_order_relaxed); }

AttributedStringText& AttributedStringText::operator=(const AttributedStringText& other) {
    // The copy starts flat with no edits counted. Without the self test, assigning a gapped text
    // to itself would drop its gap.
    if (this != &other) *this = other.whole();
    return *this;
}

QString AttributedStringText::whole() const {
    if (!gap_ || gap_->flatMade.load(std::memory_order_acquire)) return flat_;
    return mid(0, size());
}

AttributedStringText& AttributedStringText::operator=(QString text) {
    flat_ = std::move(text);
    gap_.reset();
    edits_ = 0;
    return *this;
}

const QString& AttributedStringText::string() const {
    if (!gap_ || gap_->flatMade.load(std::memory_order_acquire)) return flat_;
    const std::lock_guard lock(gap_->flatLock);
    // Checked again under the lock, since another reader may have made the copy while this one
    // waited.
    if (!gap_->flatMade.load(std::memory_order_relaxed)) {
        countFlattening();
        auto& flat = const_cast<QString&>(flat_);
        // Held elsewhere too, the kept copy would be copied by the replay anyway.
        if (!flat.isEmpty() && flat.isDetached()) {
            // Replayed oldest first, because each position counts in the text as the edits before
            // it left it.
            for (const Gap::Edit& edit : gap_->unreplayed) flat.replace(edit.position, edit.removed, edit.inserted);
        } else {
            // With room for the edits replayed on it until it is next made afresh.
            QString made;
            made.reserve(size() + kReplayRoom);
            made.resize(size());
            copyOut(0, made.size(), reinterpret_cast<char16_t*>(made.data()));
            flat = std::move(made);
        }
        gap_->unreplayed.clear();
        // Set last: a reader that sees true skips the lock and reads flat_ directly.
        gap_->flatMade.store(true, std::memory_order_release);
    }
    return flat_;
}

void AttributedStringText::copyOut(qsizetype from, qsizetype n, char16_t* out) const {
    const qsizetype gap = gap_->end - gap_->start;
    // With the gap at 10 to 30, from 8 and n 5, before is 2: units 8 and 9 are copied, then 30 to
    // 32.
    const qsizetype before = std::clamp<qsizetype>(gap_->start - from, 0, n);
    copyUnits(out, gap_->units.get() + from, before);
    copyUnits(out + before, gap_->units.get() + from + before + gap, n - before);
}

QString AttributedStringText::mid(qsizetype position, qsizetype n) const {
    if (!gap_) return flat_.mid(position, n);
    if (n <= 0) return {};
    QString out(n, Qt::Uninitialized);
    copyOut(position, n, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

QStringView AttributedStringText::view(qsizetype position, qsizetype n, QString& scratch) const {
    if (!gap_) return QStringView(flat_).mid(position, n);
    if (position + n <= gap_->start) return {gap_->units.get() + position, n};
    if (position >= gap_->start) return {gap_->units.get() + position + (gap_->end - gap_->start), n};
    scratch = mid(position, n);
    return scratch;
}

qsizetype AttributedStringText::indexOf(char16_t unit, qsizetype from) const {
    if (!gap_) return flat_.indexOf(QChar(unit), from);
    if (from < gap_->start) {
        const qsizetype found = QStringView(gap_->units.get(), gap_->start).indexOf(QChar(unit), from);
        if (found >= 0) return found;
        // The units before the gap held no match, so the search goes on at the first one after it.
        from = gap_->start;
    }
    const QStringView after(gap_->units.get() + gap_->end, gap_->size - gap_->end);
    const qsizetype found = after.indexOf(QChar(unit), from - gap_->start);
    return found < 0 ? -1 : found + gap_->start;
}

void AttributedStringText::replace(qsizetype position, qsizetype n, QStringView text) {
    // Counting stops at 2, the only threshold used, so the small counter cannot wrap.
    if (edits_ < 2) ++edits_;
    const qsizetype newSize = size() - n + text.size();
    if (gap_ && newSize < kGapFrom / 2) becomeFlat();
    if (!gap_ && edits_ >= 2 && newSize >= kGapFrom) becomeGapped(position, text.size());
    if (!gap_) {
        // Text put into an empty string is held at its size: most texts are made once and kept.
        if (flat_.isEmpty())
            flat_ = text.toString();
        else
            flat_.replace(position, n, text.data(), text.size());
        return;
    }
    // The units to remove now follow the gap, so moving its end over them deletes them without a
    // copy, and their room is reused for the new text.
    moveGapTo(position);
    gap_->end += n;
    makeRoom(text.size());
    copyUnits(gap_->units.get() + gap_->start, text.utf16(), text.size());
    gap_->start += text.size();
    // A non-empty flat_ here is an older whole copy; the edit is noted so that string() can bring
    // it up to date.
    if (!flat_.isEmpty()) {
        if (gap_->unreplayed.size() < kMostUnreplayed) {
            gap_->unreplayed.push_back({position, n, text.toString()});
        } else {
            flat_ = QString();
            gap_->unreplayed.clear();
        }
    }
    gap_->flatMade.store(false, std::memory_order_relaxed);
}

void AttributedStringText::prepareForEdits(qsizetype position) {
    if (gap_ || flat_.size() < kGapFrom) return;
    becomeGapped(std::clamp<qsizetype>(position, 0, flat_.size()), 0);
    // Counted as two edits, so that if the text shrinks to flat and grows long again, the next
    // edit makes it gapped.
    edits_ = 2;
}

void AttributedStringText::becomeGapped(qsizetype position, qsizetype room) {
    const qsizetype size = flat_.size();
    const qsizetype gap = room + spareRoom(size);
    auto made = std::make_unique<Gap>();
    made->size = size + gap;
    made->units = std::make_unique_for_overwrite<char16_t[]>(std::size_t(made->size));
    const auto* units = reinterpret_cast<const char16_t*>(flat_.utf16());
    copyUnits(made->units.get(), units, position);
    copyUnits(made->units.get() + position + gap, units + position, size - position);
    made->start = position;
    made->end = position + gap;
    gap_ = std::move(made);
    // Must be empty now: replace() takes a non-empty flat_ for a kept copy that needs its edits
    // noted.
    flat_ = QString();
}

void AttributedStringText::becomeFlat() {
    if (!gap_->flatMade.load(std::memory_order_relaxed)) flat_ = mid(0, size());
    gap_.reset();
}

void AttributedStringText::moveGapTo(qsizetype position) {
    char16_t* units = gap_->units.get();
    if (position < gap_->start) {
        // With the gap at 10 to 30 and position 6, units 6 to 9 move to 26 to 29 and the gap
        // becomes 6 to 26.
        const qsizetype d = gap_->start - position;
        moveUnits(units + gap_->end - d, units + position, d);
        gap_->start -= d;
        gap_->end -= d;
    } else if (position > gap_->start) {
        const qsizetype d = position - gap_->start;
        moveUnits(units + gap_->start, units + gap_->end, d);
        gap_->start += d;
        gap_->end += d;
    }
}

void AttributedStringText::makeRoom(qsizetype n) {
    if (gap_->end - gap_->start >= n) return;
    const qsizetype size = this->size();
    // Text appended grows the buffer by its size, so that its copies add up to a few times the
    // text; an edit within it, by an eighth.
    const bool appending = gap_->end == gap_->size;
    resizeGap(n + (appending ? std::max(size, spareRoom(size)) : spareRoom(size)));
}

void AttributedStringText::releaseSpareRoom() {
    if (gap_ && gap_->end - gap_->start > spareRoom(size())) resizeGap(spareRoom(size()));
}

void AttributedStringText::resizeGap(qsizetype gap) {
    const qsizetype tail = gap_->size - gap_->end;
    // Taken before any field changes, since size() is computed from the old gap. The start stays
    // put; only the tail lands elsewhere.
    const qsizetype newSize = size() + gap;
    auto units = std::make_unique_for_overwrite<char16_t[]>(std::size_t(newSize));
    copyUnits(units.get(), gap_->units.get(), gap_->start);
    copyUnits(units.get() + newSize - tail, gap_->units.get() + gap_->end, tail);
    gap_->end = newSize - tail;
    gap_->size = newSize;
    gap_->units = std::move(units);
}

}  // namespace kavrit
