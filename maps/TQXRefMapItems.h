#pragma once
// What the cross-reference map files under each key: one item per laid-out reference (under the
// reference's unique identifier) and one per target identifier (the rendering that claimed it,
// none for a virtual target that only references name, and the references that name it in walk
// order). A target item keeps its rendering alive; a reference item keeps only what it needs of
// its rendering (the reference and the text shown), never the rendering and its line: a map kept
// as the next flow's resolver holds none of its flow's layout.
//
// Items are made and changed by the one thread that runs the pass after layout, then only read.
// The base class's answers that its subclasses give log at level 1 and answer nothing.

#include "maps/TQXRefKimboaInfoConcrete.h"

#include "layout/TQPostRenderingMaps.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/strings/TQDocumentPart.h"

#include "model/content/TQReference.h"

#include "model/vocabulary/TQTextLocation.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQReferenceRendering;

class TQXRefMapItem : public Object, public TQXRefItem {
public:
    TQXRefMapItem(TQTextLocation textLocation, Ref<const TQDocumentPart> documentPart)
        : textLocation_(textLocation), documentPart_(std::move(documentPart)) {}

    TQTextLocation textLocation() const { return textLocation_; }
    void setTextLocation(TQTextLocation location) { textLocation_ = location; }
    // Null for a target not met in the pass.
    const Ref<const TQDocumentPart>& documentPart() const { return documentPart_; }
    void setDocumentPart(Ref<const TQDocumentPart> part) { documentPart_ = std::move(part); }

    Ref<const TQXRefKimboaInfo> kimboaInfo() const override;
    // kTQXRefItemReference, the target rendering's type, or kTQXRefItemVirtualTarget.
    virtual std::int32_t xRefItemType() const;
    virtual bool isPotentiallyProblematicReference() const;
    virtual void setIsPotentiallyProblematicReference(bool flag);

    QString className() const override { return QStringLiteral("TQXRefMapItem"); }

private:
    TQTextLocation textLocation_;
    Ref<const TQDocumentPart> documentPart_;
};

class TQXRefMapReferenceItem final : public TQXRefMapItem {
public:
    TQXRefMapReferenceItem(const TQReferenceRendering& rendering, TQTextLocation textLocation,
                           Ref<const TQDocumentPart> documentPart);

    // The rendering's reference and display text (the first chunk's; null when none).
    const TQReference* referenceObject() const { return reference_.get(); }
    const ObjectRef& originalString() const { return originalString_; }
    // The reference's format has elements that depend on where the reference lies.
    bool isRelative() const;

    // The record of this pass (the rendering keeps an earlier one that differs only in its
    // location).
    Ref<const TQXRefKimboaInfo> kimboaInfo() const override { return passInfo_; }
    void setPassKimboaInfo(Ref<const TQXRefKimboaInfo> info) { passInfo_ = std::move(info); }
    std::int32_t xRefItemType() const override { return kTQXRefItemReference; }
    bool isPotentiallyProblematicReference() const override { return problematic_; }
    void setIsPotentiallyProblematicReference(bool flag) override { problematic_ = flag; }

    // "<base> Kimboa Info: <info>".
    QString description() const override;
    QString className() const override { return QStringLiteral("TQXRefMapReferenceItem"); }

private:
    Ref<const TQReference> reference_;
    ObjectRef originalString_;
    Ref<const TQXRefKimboaInfo> passInfo_;
    bool problematic_ = false;
};

using TQXRefMapReferenceItems = std::vector<Ref<TQXRefMapReferenceItem>>;

class TQXRefMapTargetItem final : public TQXRefMapItem {
public:
    // A virtual target: no rendering, a plain location at kNotFound, no part.
    TQXRefMapTargetItem() : TQXRefMapItem(TQTextLocationMakePlain(std::uint64_t(kNotFound)), nullptr) {}

    // Null for a virtual target.
    const TQXRefTargetRendering* targetRendering() const { return rendering_; }
    // Keeps the rendering alive (it must be an Object); a second rendering logs at level 1 and
    // replaces the first (two targets of one identifier: the last walked wins).
    void setRendering(const TQXRefTargetRendering& rendering);

    const TQXRefMapReferenceItems& references() const { return references_; }
    void addReference(Ref<TQXRefMapReferenceItem> reference) { references_.push_back(std::move(reference)); }

    // As the reference item's: the record of this pass, else the rendering's.
    Ref<const TQXRefKimboaInfo> kimboaInfo() const override;
    void setPassKimboaInfo(Ref<const TQXRefKimboaInfo> info) { passInfo_ = std::move(info); }
    std::int32_t xRefItemType() const override;
    bool isPotentiallyProblematicReference() const override { return false; }
    void setIsPotentiallyProblematicReference(bool) override {}

    // "<base> Kimboa Info: <info>", or "<base> Virtual".
    QString description() const override;
    QString className() const override { return QStringLiteral("TQXRefMapTargetItem"); }

private:
    const TQXRefTargetRendering* rendering_ = nullptr;
    ObjectRef renderingObject_;
    Ref<const TQXRefKimboaInfo> passInfo_;
    TQXRefMapReferenceItems references_;
};

}  // namespace kavrit
