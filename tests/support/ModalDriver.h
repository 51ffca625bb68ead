#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

namespace velloran::test {

// Acts on a modal window once its own event loop runs: call before the click that shows it.
inline void whenShown(QWidget* window, std::function<void()> act) {
    QTimer::singleShot(0, window, [window, act = std::move(act)] {
        if (window->isVisible())
            act();
    });
}

} // namespace velloran::test
