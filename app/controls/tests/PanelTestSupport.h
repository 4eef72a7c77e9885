#pragma once
// Drives the modal panels: the steps run, in turn, once each panel is up, and a palette manager
// that records the enabling asked of it.
#include "app/controls/TQPaletteManagerAccess.h"

#include "platform/foundation/Hook.h"

#include <QDialog>

#include <functional>
#include <vector>

namespace kavrit::paneltest {

// Each step gets the modal panel that is up at its turn.
void whenModal(std::vector<std::function<void(QDialog&)>> steps);
void typeIntoField(QDialog& panel, const QString& text);
void press(QDialog& panel, const char* buttonName);

class RecordingPaletteManager final : public TQPaletteManagerAccess {
public:
    void setPalettesEnabled(bool enabled) override { calls.push_back(enabled); }
    std::vector<bool> calls;
};

// Installs a recording manager for the test's scope.
class PaletteManagerDouble {
public:
    PaletteManagerDouble() : hook_(TQPaletteManagerAccessHook(), &manager) {}
    RecordingPaletteManager manager;

private:
    ScopedHook<TQPaletteManagerAccess*> hook_;
};

}  // namespace kavrit::paneltest
