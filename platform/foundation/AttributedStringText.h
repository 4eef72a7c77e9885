#pragma once
// The UTF-16 text behind AttributedString, in one of two forms:
//
// - flat: one QString, edited in place (an edit moves what follows it);
// - gapped (long texts only): a buffer with a gap where the last edit was, so that edits near one
//   another move only what lies between them.
//
// A long text goes gapped at its second edit (or when prepared for edits) and stays so, however
// it is read: an edit moves only the units between it and the last one. The QString of a gapped text is made when first asked
// for, under a lock, and kept: the edits made since are noted and, when it is next asked for,
// replayed on it in place (unless a copy of it is still held elsewhere, or too many came, when it
// is made afresh). So asking for the whole text between edits costs the move of what follows an
// edit in it, never a new copy nor the next edit, and a text read by ranges is never made whole.
//
// Const methods change nothing a reader sees and may run concurrently on one object; an edit must
// not run with anything else. A reference from string() names the current text until the next
// edit, and is not to be read after it.

#include <QString>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kavrit {

// A text read in place in at most two pieces, the units of head then those of tail: a gapped
// text's units before and after its gap, or one whole string. Indexes count from head's start.
class SplitTextView {
public:
    SplitTextView() = default;
    SplitTextView(QStringView whole) : head_(whole) {}     // NOLINT(google-explicit-constructor)
    SplitTextView(const QString& whole) : head_(whole) {}  // NOLINT(google-explicit-constructor)
    SplitTextView(QStringView head, QStringView tail) : head_(head), tail_(tail) {}

    qsizetype size() const { return head_.size() + tail_.size(); }
    char16_t at(qsizetype index) const {
        return index < head_.size() ? head_[index].unicode() : tail_[index - head_.size()].unicode();
    }
    QStringView head() const { return head_; }
    QStringView tail() const { return tail_; }
    // A copy of n units from position (both within the text).
    QString mid(qsizetype position, qsizetype n) const;

private:
    QStringView head_;
    QStringView tail_;
};

class AttributedStringText {
public:
    // Texts shorter than this stay flat (debug builds use a short one, so tests reach both forms).
    static const qsizetype kGapFrom;

    AttributedStringText() = default;
    explicit AttributedStringText(QString text) : flat_(std::move(text)) {}
    // A copy does not count as asking for the whole text.
    AttributedStringText(const AttributedStringText& other) : flat_(other.whole()) {}
    AttributedStringText& operator=(const AttributedStringText& other);
    AttributedStringText& operator=(QString text);

    qsizetype size() const { return gap_ ? gap_->size - (gap_->end - gap_->start) : flat_.size(); }
    char16_t at(qsizetype index) const {
        if (!gap_) return flat_.at(index).unicode();
        return gap_->units[index < gap_->start ? index : index + (gap_->end - gap_->start)];
    }
    // The whole text as one QString, made now for a gapped text unless made since its last edit.
    const QString& string() const;
    // The whole text in place, never made whole; valid until the next edit.
    SplitTextView pieces() const {
        if (!gap_) return SplitTextView(flat_);
        return {QStringView(gap_->units.get(), gap_->start),
                QStringView(gap_->units.get() + gap_->end, gap_->size - gap_->end)};
    }
    // A copy of n units from position.
    QString mid(qsizetype position, qsizetype n) const;
    // The n units from position, viewing the storage or, when they straddle the gap, scratch;
    // valid until the next edit (or the next use of scratch).
    QStringView view(qsizetype position, qsizetype n, QString& scratch) const;
    // The first index at or after from holding unit, or -1.
    qsizetype indexOf(char16_t unit, qsizetype from) const;
    bool isGapped() const { return gap_ != nullptr; }
    // Long texts made whole since the process started: a gapped text's QString made, or brought up
    // to date with its edits, by string().
    // A text read by units and ranges only is never counted.
    static std::uint64_t flattenings();

    // Replaces n units from position with text.
    void replace(qsizetype position, qsizetype n, QStringView text);
    // A long text about to be typed into goes gapped now, its gap at position, as its second edit
    // would make it, so that neither of its first two edits copies it whole (for a view to call
    // when idle); nothing for a short or gapped one. The text reads the same.
    void prepareForEdits(qsizetype position);
    // Gives back the room a gapped text's buffer holds beyond what an edit would leave it (text
    // appended leaves up to its size), as an edit does; for a text done with being appended to.
    void releaseSpareRoom();
    // The units its buffer holds, the gap included.
    qsizetype capacity() const { return gap_ ? gap_->size : flat_.capacity(); }

private:
    // The storage of a gapped text, apart, so that a flat one (most texts) does not carry it.
    struct Gap {
        std::unique_ptr<char16_t[]> units;
        qsizetype size = 0;                 // of units, the gap included
        qsizetype start = 0, end = 0;       // the gap
        std::atomic<bool> flatMade{false};  // flat_ holds the whole text
        std::mutex flatLock;
        // The edits since flat_ was last made whole, to replay on it; flat_ is empty when none are
        // kept.
        struct Edit {
            qsizetype position, removed;
            QString inserted;
        };
        std::vector<Edit> unreplayed;
    };

    // The whole text, made (and kept) only if already made.
    QString whole() const;
    // Copies [from, from + n) of the gapped text to out.
    void copyOut(qsizetype from, qsizetype n, char16_t* out) const;
    void becomeGapped(qsizetype position, qsizetype room);
    void becomeFlat();
    void moveGapTo(qsizetype position);
    void makeRoom(qsizetype n);
    // Makes the gap gap units, where it is.
    void resizeGap(qsizetype gap);

    QString flat_;              // the text when flat; when gapped, its copy (current while the gap's flatMade)
    std::unique_ptr<Gap> gap_;  // null: flat
    std::uint8_t edits_ = 0;    // edits since the text was set, counted up to 2
};

}  // namespace kavrit
