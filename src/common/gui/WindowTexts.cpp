#include "common/gui/WindowTexts.h"

#include <QObject>

#include <algorithm>
#include <vector>

namespace velloran {
namespace {

struct Registered {
    QObject* window;
    std::function<void()> setLang;
};

std::vector<Registered>& registry() {
    static std::vector<Registered> windows;
    return windows;
}

} // namespace

void WindowTexts::add(QObject* window, std::function<void()> setLang) {
    registry().push_back({window, std::move(setLang)});
    QObject::connect(window, &QObject::destroyed, [window] {
        std::erase_if(registry(), [window](const Registered& entry) { return entry.window == window; });
    });
}

void WindowTexts::applyAll() {
    // a Set_Lang may create or destroy a window; work on the list as it stood
    const std::vector<Registered> windows = registry();
    for (const auto& entry : windows)
        entry.setLang();
}

} // namespace velloran
