#pragma once
// The jumps of a multipart editor between cross references and their targets, a component the
// multipart editor owns: from a reference to its target, from a target to its first reference,
// from a reference to the next one to the same target. Each jump selects the item in its own part
// (switching the part editor) and centres it; the map is the owner's
// (TQMultipartEditorOwner::xrefNavigationMapForMultipartEditor), asked anew for every jump.
//
// Usage:
//   multipart.navigation().navigateToTarget(targetID);
//
// Main thread only.

#include <QString>

namespace kavrit {

class TQMultipartEditor;
class TQReference;
struct TQXRefNavigationItem;

class TQMultipartNavigation {
public:
    explicit TQMultipartNavigation(TQMultipartEditor& multipart) : multipart_(multipart) {}
    TQMultipartNavigation(const TQMultipartNavigation&) = delete;
    TQMultipartNavigation& operator=(const TQMultipartNavigation&) = delete;

    // Through the owner's map: the
    // item selected in its own part (a reference, bookmark or autotitle as its whole run, a
    // floating element as a whole) and centred. No reference, or no second one: a beep; a target
    // only the map knows: the owner's warning alert.
    void navigateToXRefItem(const TQXRefNavigationItem& item);
    void navigateToReferenceToTarget(const QString& targetID);
    void navigateToTarget(const QString& targetID);
    // The reference after the given one among those to its target, wrapping to the first.
    void navigateToNextReferenceForTargetWithReference(const TQReference& reference);

private:
    TQMultipartEditor& multipart_;
};

}  // namespace kavrit
