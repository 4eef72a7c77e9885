// The style commands of a style-sets session, on the current set's working copy.
#include "app/styleui/TQStyleSetsSession.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleEditorFrame.h"

#include "base/TQValueTypes.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"

namespace kavrit {

namespace {

void beep() { TQSystemBeep(); }

template <class T>
Ref<T> firstOf(const TQStyleSet& set, TQStyleKind kind) {
    // Null for an empty kind, so a caller needing a style has to make sure one exists first.
    const TQStyleArray& styles = set.stylesOfKind(kind);
    return styles.empty() ? nullptr : TQStyleCast<T>(ObjectRef(styles.front()));
}

// The sign is tested before the cast, which would turn -1 into a huge index.
bool validRow(const TQStyleArray& styles, int row) { return row >= 0 && std::size_t(row) < styles.size(); }

// The paragraph attribute "x-next-style-name" as a string; null for none.
QString nextStyleName(const TQParagraphStyle& style) {
    // The name sits in a String inside a TQOptional. A dynamic_cast of null gives null, so a
    // missing attribute, an empty optional and a value of another type all end as the null string.
    const auto* optional = dynamic_cast<const TQOptional*>(style.attributeForKey(xml_x_next_style_name).get());
    const auto* name = optional ? dynamic_cast<const String*>(optional->object().get()) : nullptr;
    return name ? name->string() : QString();
}

}  // namespace

const TQStyleArray& TQStyleSetsSession::stylesOfKind(TQStyleKind kind) const {
    // With no current set every kind reads as this empty array, so validRow fails for any row. The
    // commands below rely on that: once the row is valid, current_ is known to be non-null.
    static const TQStyleArray none;
    return current_ ? current_->editableSet()->stylesOfKind(kind) : none;
}

int TQStyleSetsSession::addStyle(TQStyleKind kind) {
    if (!current_) return -1;
    const TQStyleSet& set = *current_->editableSet();
    const bool needsText = kind == TQStyleKind::List || kind == TQStyleKind::Page || kind == TQStyleKind::Note ||
                           kind == TQStyleKind::Index;
    // The recursion goes one level deep, as character, paragraph and section styles need no
    // others. Adding an index style to an empty set first adds a character, a paragraph and a
    // section style, then the index style, and returns row 0 of the index kind.
    if (needsText && set.stylesOfKind(TQStyleKind::Character).empty()) addStyle(TQStyleKind::Character);
    if (needsText && set.stylesOfKind(TQStyleKind::Paragraph).empty()) addStyle(TQStyleKind::Paragraph);
    if (kind == TQStyleKind::Index && set.stylesOfKind(TQStyleKind::Section).empty()) addStyle(TQStyleKind::Section);

    const QString name = StyleUITr::tr("untitled style");
    // Looked up only after the additions above; earlier, both could be null for the kinds built
    // from them.
    const auto character = firstOf<TQCharacterStyle>(set, TQStyleKind::Character);
    const auto paragraph = firstOf<TQParagraphStyle>(set, TQStyleKind::Paragraph);
    Ref<TQStyle> style;
    switch (kind) {
    case TQStyleKind::Character: style = TQCharacterStyle::withCharacterStyleName(name); break;
    case TQStyleKind::Paragraph: style = TQParagraphStyle::withParagraphStyleName(name); break;
    case TQStyleKind::List: style = TQListStyle::withListStyleNameCharacterStyle(name, character); break;
    case TQStyleKind::Section: style = makeRef<TQSectionStyle>(name); break;
    case TQStyleKind::Page: style = makeRef<TQPageStyle>(name, ObjectRef(paragraph), ObjectRef(character)); break;
    case TQStyleKind::Note:
        style = TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(name, character, paragraph);
        break;
    // The index kind's name is not translated.
    case TQStyleKind::Index: style = makeRef<TQIndexStyle>(QStringLiteral("untitled style"), set); break;
    }
    current_->addStyle(style);
    return int(stylesOfKind(kind).size()) - 1;
}

int TQStyleSetsSession::duplicateStyle(TQStyleKind kind, int row) {
    const TQStyleArray& styles = stylesOfKind(kind);
    if (!validRow(styles, row)) {
        beep();
        return -1;
    }
    const Ref<TQStyle> copy = styles[std::size_t(row)]->copyStyle(true);
    // A copy never takes the original's key.
    if (kind == TQStyleKind::Character) {
        // The static casts here and below rest on the array of a kind holding only styles of the
        // matching class.
        static_cast<TQCharacterStyle&>(*copy).cleanRedundantVariations();
        static_cast<TQCharacterStyle&>(*copy).setShortcut({});
    } else if (kind == TQStyleKind::Paragraph) {
        static_cast<TQParagraphStyle&>(*copy).setShortcut({});
    }
    // Style names are not made unique, unlike set names: duplicating "Body" twice gives two styles
    // named "Body copy".
    copy->setStyleName(StyleUITr::tr("%1 copy").arg(copy->styleName()));
    current_->addStyle(copy);
    return int(stylesOfKind(kind).size()) - 1;
}

int TQStyleSetsSession::deleteStyle(TQStyleKind kind, int row) {
    const TQStyleArray& styles = stylesOfKind(kind);
    // Kept from before the deletion, because styles refers to the set's own array and not to a
    // snapshot.
    const int count = int(styles.size());
    if (count < 2 || !validRow(styles, row)) {
        beep();
        return -1;
    }
    current_->deleteStyleOfKindAtIndex(kind, std::size_t(row));
    // Of 4 styles, deleting row 1 selects row 1, the style that moved up; deleting row 3 selects
    // row 2, the new last one.
    return row < count - 1 ? row : count - 2;
}

bool TQStyleSetsSession::renameStyle(TQStyleKind kind, int row, const QString& name) {
    const TQStyleArray& styles = stylesOfKind(kind);
    // The row is tested first, since without a current set it fails and current_ is not
    // dereferenced.
    if (!validRow(styles, row) || current_->isLocked()) {
        beep();
        return false;
    }
    const Ref<TQStyle> style = styles[std::size_t(row)];
    // The old name must be saved before the change, as the other paragraph styles refer to this
    // one by name. Renaming "Body" to "Text" turns a next style of "Body" into "Text" in each of
    // them.
    const QString old = style->styleName();
    style->setStyleName(name);
    if (kind == TQStyleKind::Paragraph)
        for (const Ref<TQStyle>& other : styles) {
            auto& paragraph = static_cast<TQParagraphStyle&>(*other);
            const QString next = nextStyleName(paragraph);
            if (other == style || next.isNull() || next != old) continue;
            // Wrapped as an optional holding a String, the form nextStyleName reads back.
            paragraph.setAttributeForKey(makeRef<TQOptional>(ObjectRef(String::with(name))), xml_x_next_style_name);
        }
    return true;
}

TQStyleSetsSession::ShortcutChange TQStyleSetsSession::setStyleShortcut(TQStyleKind kind, int row, const QString& key) {
    const TQStyleArray& styles = stylesOfKind(kind);
    if (!validRow(styles, row) || current_->isLocked() ||
        (kind != TQStyleKind::Character && kind != TQStyleKind::Paragraph)) {
        beep();
        return ShortcutChange::refused;
    }
    const bool character = kind == TQStyleKind::Character;
    const auto shortcutOf = [character](const TQStyle& style) {
        return character ? static_cast<const TQCharacterStyle&>(style).shortcut()
                         : static_cast<const TQParagraphStyle&>(style).shortcut();
    };
    const auto setShortcutOf = [character](TQStyle& style, const QString& value) {
        if (character)
            static_cast<TQCharacterStyle&>(style).setShortcut(value);
        else
            static_cast<TQParagraphStyle&>(style).setShortcut(value);
    };
    TQStyle& target = *styles[std::size_t(row)];
    bool taken = false;
    // An empty key skips the search: it would match every style without a shortcut and report a
    // key as taken when one is only being cleared.
    if (!key.isEmpty())
        for (const Ref<TQStyle>& other : styles)
            if (shortcutOf(*other) == key) {
                setShortcutOf(*other, {});
                // The target may already hold the key; it is cleared and set again below, but does
                // not count as taken. If A has the key and B gets it, A loses it and the result is
                // takenFromAnother; giving it to B once more returns set. Only styles of the same
                // kind are searched.
                taken = taken || other.get() != &target;
            }
    setShortcutOf(target, key);
    return taken ? ShortcutChange::takenFromAnother : ShortcutChange::set;
}

bool TQStyleSetsSession::canDropStyleOnSetRow(int setRow) const {
    // Rows count the global copies first, so with 3 global sets rows 0 to 2 can be targets and row
    // 3, the first document copy, is refused.
    if (!current_ || setRow < 0 || std::size_t(setRow) >= globalSets_.size()) return false;
    const TQEditableStyleSet* target = globalSets_[std::size_t(setRow)].get();
    return target != current_ && !target->isLocked();
}

bool TQStyleSetsSession::dropStyleOnSetRow(TQStyleKind kind, int styleRow, int setRow) {
    const TQStyleArray& styles = stylesOfKind(kind);
    // Only the target's lock matters; the current set is just read, so styles can be dragged out
    // of a locked one.
    if (!canDropStyleOnSetRow(setRow) || !validRow(styles, styleRow)) return false;
    globalSets_[std::size_t(setRow)]->addDuplicateOfStyle(*styles[std::size_t(styleRow)]);
    return true;
}

int TQStyleSetsSession::moveStyle(TQStyleKind kind, int from, int dropRow) {
    const TQStyleArray& styles = stylesOfKind(kind);
    // dropRow names a gap, not a row, so it may equal the size: 4 styles have gaps 0 to 4, and gap
    // 4 lies after the last style.
    if (!current_ || current_->isLocked() || !validRow(styles, from) || dropRow < 0 ||
        std::size_t(dropRow) > styles.size())
        return -1;
    // The gap right before a style is where it already stands, so its row is returned with the set
    // left untouched.
    if (dropRow == from) return from;
    return int(current_->moveStyleOfKindFromTo(kind, std::size_t(from), std::size_t(dropRow)));
}

}  // namespace kavrit
