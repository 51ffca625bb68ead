#pragma once

#include <functional>

class QObject;

namespace velloran {

// The windows that exist, each by the function that applies its texts (its Set_Lang). A change of
// language fills the message table again and then calls applyAll, so every window, shown or not,
// speaks the new language.
class WindowTexts {
public:
    // Called at the window's creation; the window leaves the registry when it is destroyed.
    static void add(QObject* window, std::function<void()> setLang);
    // Applies the texts of every registered window, in the order they were created.
    static void applyAll();
};

} // namespace velloran
