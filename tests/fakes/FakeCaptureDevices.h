#pragma once

#include "core/capture/SelectionSource.h"

namespace vellora::test {

// A selection whose owner answers when the test says so.
class FakeSelectionSource final : public SelectionSource {
public:
    int requests = 0;
    void requestSelection() override { ++requests; }
    void answer(const QString &text) { emit selectionArrived(text); }
};

// Mouse buttons pressed when the test says so.
class FakeMouseWatcher final : public GlobalMouseWatcher {
public:
    bool watching = false;
    void setWatching(bool on) override { watching = on; }
    bool isAvailable() const override { return true; }
    void press(int button, QPoint pos) { emit buttonPressed(button, pos); }
};

} // namespace vellora::test
