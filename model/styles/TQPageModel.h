#pragma once
// The pages of the oldest document format (before 2.9), read from typed streams only: each page
// with its bounds, its columns (TQColumnModel) and its page attributes in their earlier form (the
// page style under kPageStyleKey and the old header and footer overrides). The conversion of old
// documents asks a page for its header and footer settings resolved against its page style, the
// text area of its first column without them, its numbering restart and its attributes in the
// current form. Nothing is ever written.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;
class TQPageStyle;
class TQSpreadPartAttributes;

// One column of a legacy page.
class TQColumnModel final : public Object {
public:
    explicit TQColumnModel(Rect columnRect) : columnRect_(columnRect) {}
    Rect columnRect() const { return columnRect_; }
    // One rectangle.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);
    QString className() const override { return QStringLiteral("TQColumnModel"); }

private:
    Rect columnRect_;
};

class TQPageModel final : public Object {
public:
    // Keys of the earlier page attributes.
    static const QString& hasHeaderOverrideKey();
    static const QString& hasFooterOverrideKey();
    static const QString& headerHeightOverrideKey();
    static const QString& footerHeightOverrideKey();
    static const QString& headerTextOverrideKey();
    static const QString& footerTextOverrideKey();

    // Copies of the columns and attributes; the effective page number is page index + 1; without
    // a page style the default one is stored; the header and footer texts are upgraded.
    TQPageModel(Rect pageBounds, Rect contentBounds, std::uint64_t pageIndex, bool isRightToLeft,
                const std::vector<Ref<const TQColumnModel>>& columns, const Dictionary& attributes,
                bool isStartOfNewCount, std::int64_t countOrigin);

    // Page bounds, content bounds, index ("i"), right to left ("c"), the columns; from version 1
    // also the attributes, the new-count flag ("c") and the count origin ("i").
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

    Rect pageBounds() const { return pageBounds_; }
    Rect contentBounds() const { return contentBounds_; }
    std::uint64_t pageIndex() const { return pageIndex_; }
    bool isRightToLeft() const { return isRightToLeft_; }
    const std::vector<Ref<const TQColumnModel>>& columns() const { return columns_; }
    const Ref<Dictionary>& attributes() const { return attributes_; }
    bool isStartOfNewCount() const { return isStartOfNewCount_; }
    std::int64_t countOrigin() const { return countOrigin_; }
    std::int64_t effectivePageNumber() const { return effectivePageNumber_; }
    void setEffectivePageNumber(std::int64_t n) { effectivePageNumber_ = n; }
    bool isOddPage() const { return effectivePageNumber_ % 2 != 0; }

    const TQPageStyle* pageStyle() const;
    // The "pageStyleTypeOverride" value, else 1 when the page style has different odd and even
    // pages, else 0.
    std::int32_t type() const;
    // The override when present, else the value of the page style's even-page attributes on an
    // even page of an even-odd type, else of its odd-page attributes.
    bool hasHeader() const;
    bool hasFooter() const;
    double headerHeight() const;
    double footerHeight() const;
    // The first column (a zero rectangle without columns), its height less the header and the
    // footer parts: each its height, at most a third of the column, when the page has it.
    Rect columnRectMinusHeaderAndFooter() const;
    // The attributes in the current form.
    Ref<Dictionary> convertedAttributesDict() const;

    QString className() const override { return QStringLiteral("TQPageModel"); }

private:
    void compatibilityProcessText();
    const TQSpreadPartAttributes* chosenSpreadPart() const;

    Rect pageBounds_;
    Rect contentBounds_;
    std::uint64_t pageIndex_;
    bool isRightToLeft_;
    std::vector<Ref<const TQColumnModel>> columns_;
    Ref<Dictionary> attributes_;
    bool isStartOfNewCount_;
    std::int64_t countOrigin_;
    std::int64_t effectivePageNumber_;
};

}  // namespace kavrit
