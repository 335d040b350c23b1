/*
 * Turns the translated consent sentence into pieces, the pieces into a rich text document, and
 * that document into a height, a picture and a hit test. Measuring, painting and finding a link
 * share one mutable document, and a measurement may leave it laid out for another width. So each
 * of them calls build_ with its own width before it reads the document.
 */
#include "ui/kit/views/legal_consent.h"
#include "ui/kit/i18n/language_follow.h"

#include "ui/kit/buttons/activation.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "ui/kit/paint/kit_paragraph.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

// The links of the sentence, in the order of their parts.
const QStringList kLinks{QStringLiteral("terms"), QStringLiteral("privacy")};

} // namespace

// Walks the markers from left to right and keeps in `at` the end of the last one. "See {terms}."
// gives "See ", the terms link and "."; an empty text gives an empty list.
QList<ConsentPiece> legalConsentPieces(const QString& text)
{
    static const QRegularExpression kLink(QStringLiteral("\\{(terms|privacy)\\}"));
    QList<ConsentPiece> out;
    qsizetype at = 0;
    for (auto it = kLink.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A marker at the start, or right after another one, leaves no empty piece before it.
        if (m.capturedStart() > at)
            out.append({text.mid(at, m.capturedStart() - at), {}});
        const QString name = m.captured(1);
        out.append({tx(QStringLiteral("legal.") + name), name});
        at = m.capturedEnd();
    }
    if (at < text.size())
        out.append({text.mid(at), {}});
    return out;
}

LegalConsent::LegalConsent(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Each link is a part of its own; a press and release on the same link opens it.
    auto* activation = new Activation(this);
    // Off the links linkAt is empty, which the list does not hold, so the part is -1; "terms" is 0
    // and "privacy" 1.
    activation->setHitTest([this](const QPoint& at) { return int(kLinks.indexOf(linkAt(at))); });
    activation->setOnTap([this, activation] {
        const QString link = kLinks.value(activation->part());
        Q_EMIT linkActivated(link);
        // The signal has gone out by now, with or without a session; only opening the page needs
        // one.
        if (SessionService* session = SessionService::I())
            Launch::page(session->pageUrl(link));
    });
    onLanguageChange(this, [this] {
        // A new translation may wrap to another number of lines, so the layout has to ask for the
        // height again.
        updateGeometry();
        update();
    });
}

QList<ConsentPiece> LegalConsent::pieces() const
{
    return legalConsentPieces(tx(QStringLiteral("legal.consent")));
}

void LegalConsent::build_(qreal width) const
{
    // Built from the tokens each time, so the colours are those of the mode in force.
    QList<ParagraphPiece> paragraph;
    for (const ConsentPiece& piece : pieces()) {
        if (piece.link.isEmpty())
            paragraph.append({piece.text, AppColors::muted.color()});
        else
            paragraph.append({piece.text, AppColors::primary.color(), true, true, piece.link});
    }
    fillParagraph(doc_, paragraph, AppTextStyles::font(TextRole::note), 1.5, Qt::AlignHCenter, layoutDirection());
    doc_.setTextWidth(width);
}

int LegalConsent::heightForWidth(int width) const
{
    build_(width);
    // Rounded up, so that a fraction of a pixel is not cut from the last line.
    return int(std::ceil(doc_.size().height()));
}

QSize LegalConsent::sizeHint() const
{
    return QSize(360, heightForWidth(360));
}

QSize LegalConsent::minimumSizeHint() const
{
    return QSize(120, heightForWidth(120));
}

QString LegalConsent::linkAt(const QPointF& pos) const
{
    build_(width());
    return doc_.documentLayout()->anchorAt(pos);
}

void LegalConsent::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    build_(width());
    doc_.drawContents(&p);
}

void LegalConsent::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(linkAt(event->position()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void LegalConsent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange)
        update();
}
