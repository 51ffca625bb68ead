#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

namespace velloran {

struct RunState;

// The About box: the product's codes and version, the maker's logo and web address. Its texts are
// the same in every language.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(const RunState& run, QWidget* parent = nullptr);

    // Tests stand in for the browser here.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { openUrl_ = std::move(opener); }

private:
    void layOut(const RunState& run);

    std::function<void(const QUrl&)> openUrl_;
};

} // namespace velloran
