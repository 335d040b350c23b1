/*
 * Lays out the blocking notice and leaves its decisions to UpdatePageState, which is read from the
 * route argument before any widget is made. The button starts state_.act() without waiting for it.
 */
#include "features/update/update_page.h"

#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/notice_column.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/back_interceptor.h"

#include <QVBoxLayout>

UpdatePage::UpdatePage(const Json& arguments, QWidget* parent)
    : QWidget(parent), state_(UpdatePageState::fromArgument(arguments))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new NoticeColumn;
    layout->addWidget(frame_);

    // Title and text start empty, as does the button's label; retranslate_() fills them at the end
    // of the constructor and again on a language change. The version line holds no translated
    // words, so it is set once here.
    title_ = NoticeColumn::title({});
    text_ = NoticeColumn::paragraph({});
    version_ = NoticeColumn::note(state_.versionLine());
    button_ = new AppButton({}, [this] { detached(state_.act()); });
    button_->setExpand(true);
    frame_->addItem(title_, 28);
    frame_->addItem(text_, 12);
    frame_->addItem(version_, 18);
    frame_->addItem(button_, 28);

    // Only a newer version lets the user past this page.
    BackInterceptor::install(this, [] { return true; });

    retranslate_();
    onLanguageChange(this, [this] { retranslate_(); });
}

UpdatePage::~UpdatePage() = default;

void UpdatePage::retranslate_()
{
    title_->setText(TextKey("upd.title"));
    text_->setText(TextKey("upd.text"));
    button_->setLabel(TextKey("upd.button"));
}
