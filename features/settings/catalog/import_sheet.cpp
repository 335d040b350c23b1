/*
 * Shows a brand search as a stack of three pages and starts imports from its rows. Typed text goes
 * to the `BrandImport`, and its observables drive the sheet in return: a change of the brands or
 * of the loading flag goes through show_(), which picks the page and rebuilds the rows, while a
 * change of the running import only refreshes the buttons. Buttons, spinners and shown brands are
 * parallel lists, so one index stands for one row in all three.
 */
#include "features/settings/catalog/import_sheet.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/network_image.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kSidePad = 20;
constexpr int kPicture = 40;

// A brand's picture, or the brand icon in the primary colour when it has none or it fails.
class BrandPicture : public QWidget {
public:
    // A newer answer can replace the row before its picture arrives, so the callback checks a
    // QPointer before it touches the widget.
    explicit BrandPicture(const QString& url)
    {
        setFixedSize(kPicture, kPicture);
        if (url.isEmpty())
            return;
        QPointer<BrandPicture> self(this);
        NetworkImage::instance().load(QUrl(url), this, [self](const QImage& image) {
            if (self) {
                self->picture_ = image;
                self->update();
            }
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::tint.color());
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        if (picture_.isNull()) {
            AppIcons::tag.paint(p, QRectF(rect()), 20, AppColors::primary.color(), layoutDirection());
            return;
        }
        // The inset of 5 leaves 30 by 30 of the 40 by 40 square: a picture of 60 by 30 is drawn 30
        // by 15 in its middle.
        const QRectF inner = QRectF(rect()).adjusted(5, 5, -5, -5);
        const QSizeF fitted = QSizeF(picture_.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), picture_);
    }

private:
    QImage picture_;
};

} // namespace

ImportSheet::ImportSheet(Json device, QString deviceName, QWidget* parent)
    : QWidget(parent), import_(new BrandImport(std::move(device), this))
{
    setObjectName(QStringLiteral("catalogImportSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSidePad, 4, kSidePad, 16);
    column->setSpacing(12);
    // The device's name is data: it keeps its own direction inside the title.
    title_ = new TextLine(TextKey("cat.import_to", {{QStringLiteral("d"), QChar(0x2068) + deviceName + QChar(0x2069)}}),
                          AppTextStyles::font(TextRole::stepTitle, QFont::Bold), AppColors::ink);
    title_->setObjectName(QStringLiteral("importTitle"));
    column->addWidget(title_);
    field_ = new AppTextField(text_);
    field_->setObjectName(QStringLiteral("importSearch"));
    field_->setHint(TextKey("cat.search_brand"));
    field_->setIcon(AppIcons::magnifyingGlass);
    connect(field_, &AppTextField::changed, this, [this](const QString& text) { import_->setText(text); });
    column->addWidget(field_);

    auto* body = new QWidget;
    stack_ = new QStackedLayout(body);
    auto* spinnerHost = new QWidget;
    auto* spinnerColumn = new QVBoxLayout(spinnerHost);
    spinnerColumn->addWidget(new BusySpinner(28, 2.6, AppColors::primary), 0, Qt::AlignHCenter | Qt::AlignTop);
    spinnerColumn->addStretch(1);
    // The order in which the pages are added gives them the numbers that show_() and shownState()
    // rely on: spinner 0, no results 1, brands 2.
    stack_->addWidget(spinnerHost);
    auto* none = new QWidget;
    auto* noneColumn = new QVBoxLayout(none);
    auto* noResults =
        new TextLine(TextKey("common.no_results"), AppTextStyles::font(TextRole::detail), AppColors::muted);
    noResults->setObjectName(QStringLiteral("importNoResults"));
    noResults->setAlignment(Qt::AlignHCenter);
    noneColumn->addSpacing(24);
    noneColumn->addWidget(noResults);
    noneColumn->addStretch(1);
    stack_->addWidget(none);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(2);
    // This stretch stays the last item for good and keeps a short list at the top. Rows are
    // inserted before it, and show_() stops removing when it alone is left.
    list_->addStretch(1);
    scroll->setWidget(content);
    stack_->addWidget(scroll);
    column->addWidget(body, 1);

    // The listeners are in place before the search starts, so its first changes are not missed;
    // the call of show_() after it sets the page for whatever state the start has left.
    subs_.push_back(import_->brands.listen([this](const auto&) { show_(); }));
    subs_.push_back(import_->loading.listen([this](bool) { show_(); }));
    subs_.push_back(import_->running.listen([this](const auto&) { refreshButtons_(); }));
    import_->start();
    show_();
}

ImportSheet::~ImportSheet()
{
    // The subscriptions go first, so that a change made by stop() cannot call back into a sheet
    // that is being destroyed.
    subs_.clear();
    import_->stop();
}

int ImportSheet::shownState() const
{
    return stack_->currentIndex();
}

// Loading wins over whatever brands are still held. On the spinner and "no results" pages the
// previous rows stay built but out of sight; only an answer with brands replaces them.
void ImportSheet::show_()
{
    if (import_->loading.get()) {
        stack_->setCurrentIndex(0);
        return;
    }
    const QList<SharedBrand>& brands = import_->brands.get();
    if (brands.isEmpty()) {
        stack_->setCurrentIndex(1);
        return;
    }
    // The rows of the newest answer, in place of the last ones.
    while (list_->count() > 1) {
        // takeAt() hands over the layout item but does not delete its widget, so both are freed
        // here. The widget goes with deleteLater(), which lets an event still being handled in the
        // row finish first.
        QLayoutItem* item = list_->takeAt(0);
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    buttons_.clear();
    spinners_.clear();
    // Has to be set before refreshButtons_(), which looks up the brand of each button here by
    // index.
    shown_ = brands;
    for (int i = 0; i < brands.size(); ++i)
        list_->insertWidget(i, row_(brands[i]));
    refreshButtons_();
    stack_->setCurrentIndex(2);
}

// Besides building the row it appends its button and spinner to the parallel lists, so it must be
// called once per brand and in the order shown. The button has no action until refreshButtons_()
// gives it one.
QWidget* ImportSheet::row_(const SharedBrand& brand)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("importBrand"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 8, 4, 8);
    line->setSpacing(12);
    line->addWidget(new BrandPicture(brand.imageUrl));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new TextLine(brand.name, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink);
    name->setObjectName(QStringLiteral("importBrandName"));
    texts->addWidget(name);
    texts->addWidget(new TextLine(TextKey("cat.n_models", {{QStringLiteral("n"), QString::number(brand.models)}}),
                                  AppTextStyles::font(TextRole::note), AppColors::muted));
    line->addLayout(texts, 1);
    auto* button = new AppButton(TextKey("cat.import_btn"));
    button->setObjectName(QStringLiteral("importButton"));
    button->setKind(BtnKind::ghost);
    button->setSmall(true);
    auto* spinner = new BusySpinner(22, 2.4, AppColors::primary);
    spinner->setFixedSize(22, 22);
    spinner->setSpinning(false);
    spinner->hide();
    line->addWidget(button);
    line->addWidget(spinner);
    buttons_.append(button);
    spinners_.append(spinner);
    return row;
}

// With three rows and the second one importing, the second shows its spinner instead of the
// button, and the other two keep buttons that do nothing. Once no import runs, all three get their
// action back.
void ImportSheet::refreshButtons_()
{
    const std::optional<JsonId>& running = import_->running.get();
    for (int i = 0; i < buttons_.size(); ++i) {
        const SharedBrand brand = shown_[i];
        const bool mine = running && JsonId::of(brand.id) == running;
        buttons_[i]->setVisible(!mine);
        spinners_[i]->setVisible(mine);
        spinners_[i]->setSpinning(mine);
        if (running) {
            // Without a handler a press cannot start a second import beside the running one.
            buttons_[i]->setOnPressed({});
            continue;
        }
        buttons_[i]->setOnPressed([this, brand] {
            QPointer<ImportSheet> self(this);
            // The coroutine takes the sheet and the brand as parameters because those are copied
            // into its frame. Captures would live in the handler, and refreshButtons_() replaces
            // that handler as soon as the running import changes.
            detached([](QPointer<ImportSheet> self, SharedBrand brand) -> QCoro::Task<> {
                const bool done = co_await self->import_->importBrand(brand);
                // The sheet may have been dismissed during the import. If the import did not
                // succeed, the sheet stays open for another try.
                if (self && done)
                    AppOverlay::close(self, true);
            }(self, brand));
        });
    }
}
