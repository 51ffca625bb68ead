#include "app/gui/TFAbout.h"

#include "app/MakerWeb.h"
#include "app/RunState.h"
#include "app/gui/VersionCheck.h"
#include "common/Defaults.h"
#include "common/Version.h"
#include "common/gui/WindowLook.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace velloran {
namespace {

constexpr const char* DocumentCode = "QM8140"; // the converter's manual

struct AboutText {
    const char* name;
    int x, y;
    QString text;
    bool bold = false;
};

// The maker's logo: a click on it opens the maker's home page.
class Logo : public QLabel {
public:
    Logo(QWidget* parent, std::function<void()> clicked) : QLabel(parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
        setScaledContents(true);
        setPixmap(drawn());
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
    }

private:
    static QPixmap drawn() {
        QPixmap picture(81, 81);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0, 84, 147));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(2, 2, 77, 77), 12, 12);
        painter.setPen(Qt::white);
        QFont letter = painter.font();
        letter.setPixelSize(50);
        letter.setBold(true);
        painter.setFont(letter);
        painter.drawText(picture.rect(), Qt::AlignCenter, "Z");
        return picture;
    }

    std::function<void()> clicked_;
};

} // namespace

TFAbout::TFAbout(const RunState& run, QWidget* parent)
    : QDialog(parent), openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    setObjectName("TFAbout");
    setWindowTitle("Software Velloran");
    paintBackground(this);
    setFixedSize(425, 148);
    layOut(run);
}

void TFAbout::layOut(const RunState& run) {
    const AboutText texts[] = {
        {"Label1", 128, 24, "Software Velloran ", true},
        {"Label2", 128, 39, QString::fromStdString(run.SW_Desc)},
        {"Label6", 128, 62, "Software Code : "},
        {"Label9", 240, 62, SoftwareCode},
        {"Label3", 128, 77, "Version :"},
        {"Label10", 240, 77, ProgramVersion},
        {"Label8", 128, 93, "Document Code :"},
        {"Label12", 240, 93, DocumentCode},
    };
    for (const auto& spec : texts) {
        auto* label = new QLabel(spec.text, this);
        label->setObjectName(spec.name);
        label->move(spec.x, spec.y);
        QFont font = label->font();
        font.setBold(spec.bold);
        label->setFont(font);
        label->adjustSize();
    }
    const QUrl homePage = VersionCheck::makerPage(HomePagePath);
    auto* Image2 = new Logo(this, [this, homePage] { openUrl_(homePage); });
    Image2->setObjectName("Image2");
    Image2->setGeometry(32, 24, 81, 81);

    auto* Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    Label4->setText(
        QString("<a href=\"%1\" style=\"color: blue;\">%2</a>").arg(homePage.toString(), MakerHost));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->move(316, 131);
    Label4->adjustSize();
    connect(Label4, &QLabel::linkActivated, this, [this, homePage] { openUrl_(homePage); });

    auto* LbButton1 = new QPushButton("OK", this);
    LbButton1->setObjectName("LbButton1");
    LbButton1->setGeometry(32, 115, 81, 22);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace velloran
