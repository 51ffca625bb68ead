#pragma once

#include <QApplication>

namespace velloran {

class Messages;
class MessageBoxes;

// The program's application object. An allocation that fails while an event is handled ends that
// event's work with a message box instead of ending the program without a word; every save is whole
// or not at all, so nothing is left half written.
class ProgramApplication final : public QApplication {
public:
    ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // The texts and boxes of the message; until they are given, the failure ends the program as before.
    void reportFailuresWith(const Messages& messages, MessageBoxes& boxes) {
        messages_ = &messages;
        boxes_ = &boxes;
    }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    const Messages* messages_ = nullptr;
    MessageBoxes* boxes_ = nullptr;
};

} // namespace velloran
