#include "model/content/TQIndexStringComperatorScanner.h"

#include "base/TQUnilongStringIterator.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {

constexpr std::uint32_t kEscaped = 0x80000000u;
constexpr std::size_t kOutputStep = 32;

bool isIgnorablePunctuation(std::uint32_t c) {
    switch (c) {
    case 0x22:
    case 0x27:
    case 0x2D:
    case 0x2E:
    case 0x2F:
    case 0x3A:
    case 0x3B: return true;
    default: return false;
    }
}

enum CharacterClass : std::int32_t {
    End = 0,
    Ignorable = 1,
    Letter = 2,
    Mark = 3,
    Digit = 4,
    CommaClass = 5,
    ParenthesisClass = 6,
    Space = 7,
    OtherClass = 8,
};

}  // namespace

void TQIndexStringComperatorScanner::fillInputBuffer() {
    inputRead_ = true;
    std::vector<std::uint32_t> points;
    points.reserve(static_cast<std::size_t>(string_.size()));
    TQUnilongStringIterator iterator(string_);
    std::uint64_t length = 0;
    for (std::uint32_t c = iterator.nextUnilong(&length); length != 0; c = iterator.nextUnilong(&length))
        points.push_back(c);
    input_.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint32_t c = points[i];
        if (allowEscapes_ && c == '/' && i + 1 < points.size() && isIgnorablePunctuation(points[i + 1])) {
            input_.push_back(points[++i] | kEscaped);
            continue;
        }
        input_.push_back(c);
    }
}

std::uint32_t TQIndexStringComperatorScanner::nextUnilong() {
    if (!inputRead_) fillInputBuffer();
    if (inputPosition_ >= input_.size()) return 0;
    return input_[inputPosition_++];
}

void TQIndexStringComperatorScanner::stepBack(std::uint64_t count) {
    if (count > inputPosition_)
        TQRaise(kInternalInconsistencyException,
                TQFormat(QStringLiteral("%1 underflow %2"), "-[TQIndexStringComperatorScanner stepBack:]", count));
    inputPosition_ -= count;
}

std::int32_t TQIndexStringComperatorScanner::characterTypeForUnilong(std::uint32_t c) {
    if (c == 0) return End;
    if (c & kEscaped) return OtherClass;
    if (c == ',') return CommaClass;
    if (c == '(' || c == ')') return ParenthesisClass;
    if (TQUDBIsWhitespace(c)) return Space;
    if (isIgnorablePunctuation(c)) return Ignorable;
    // The database counts combining marks as letters; those without a script of their own (the
    // combining diacritics) are the marks that follow a letter of any script.
    if (TQUDBIsLetter(c)) return TQUDBGetCharacterScript(c) == 0 && TQUDB_ISNonSpacingMark(c) ? Mark : Letter;
    if (TQUDBIsDigit(c)) return Digit;
    if (TQUDB_ISNonSpacingMark(c)) return Mark;
    return OtherClass;
}

void TQIndexStringComperatorScanner::appendUnilong(std::uint32_t c) {
    if (output_.size() == output_.capacity()) output_.reserve(output_.capacity() + kOutputStep);
    output_.push_back(c & ~kEscaped);
}

QString TQIndexStringComperatorScanner::flushOutput() {
    if (output_.empty()) return QString();
    QString slice =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(output_.data()), static_cast<qsizetype>(output_.size()));
    output_.clear();
    return slice;
}

QString TQIndexStringComperatorScanner::nextSlice(std::int32_t* sliceType) {
    std::int32_t type = None;
    enum class State { Start, Letters, Number } state = State::Start;
    std::uint32_t script = 0;
    bool done = false;
    while (!done) {
        const std::uint32_t c = nextUnilong();
        const std::int32_t cls = characterTypeForUnilong(c);
        switch (state) {
        case State::Start:
            switch (cls) {
            case End: done = true; break;
            case Ignorable:
            case Space: break;
            case Letter:
                script = TQUDBGetCharacterScript(c);
                appendUnilong(c);
                state = State::Letters;
                type = Letters;
                break;
            case Mark:
                appendUnilong(c);
                type = Letters;
                done = true;
                break;
            case Digit:
                appendUnilong(c);
                state = State::Number;
                type = Number;
                break;
            case CommaClass:
                appendUnilong(c);
                type = Comma;
                done = true;
                break;
            case ParenthesisClass:
                appendUnilong(c);
                type = Parenthesis;
                done = true;
                break;
            default:
                appendUnilong(c);
                type = Other;
                done = true;
                break;
            }
            break;
        case State::Letters:
            switch (cls) {
            case End: done = true; break;
            case Ignorable: break;
            case Letter:
                if (TQUDBGetCharacterScript(c) == script) {
                    appendUnilong(c);
                } else {
                    stepBack(1);
                    done = true;
                }
                break;
            case Mark:
                appendUnilong(c);
                if (!letterByLetter_) done = true;
                break;
            case Space:
                if (!letterByLetter_) done = true;
                break;
            default:
                stepBack(1);
                done = true;
                break;
            }
            break;
        case State::Number:
            if (cls == Digit) {
                appendUnilong(c);
            } else {
                if (cls != End) stepBack(1);
                done = true;
            }
            break;
        }
    }
    if (sliceType) *sliceType = type;
    const QString slice = flushOutput();
    return slice.isNull() ? QString(QStringLiteral("")) : slice;
}

QString TQIndexStringComperatorScanner::sliceTypeString(std::int32_t sliceType) {
    switch (sliceType) {
    case None: return QStringLiteral("Null");
    case Parenthesis: return QStringLiteral("Parathesis");
    case Comma: return QStringLiteral("Comma");
    case Number:
    case Other: return QStringLiteral("Numbers");
    default: return QStringLiteral("Letter");
    }
}

}  // namespace kavrit
