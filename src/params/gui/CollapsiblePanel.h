#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace velloran {

// A category panel of a scrolling column: a header button with the caption and a chevron, which
// collapses and expands the panel's rows.
class CollapsiblePanel : public QWidget {
    Q_OBJECT
    // "text", as labels and buttons name it, so that a window's texts reach the caption the same way
    Q_PROPERTY(QString text READ caption WRITE setCaption)
public:
    explicit CollapsiblePanel(const QString& objectName, QWidget* parent = nullptr);

    QVBoxLayout* rows() const { return rows_; }
    QWidget* content() const { return content_; }
    QString caption() const;
    void setCaption(const QString& caption);
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QToolButton* header_;
    QWidget* content_;
    QVBoxLayout* rows_;
};

} // namespace velloran
