// "/update": the page that blocks the application until it is updated. Its argument is
// {min, url, android, ios}; the button opens the download address, or the support contact
// when the service gave none. It cannot be left and checks nothing again.
#pragma once

#include "core/utils/json.h"
#include "features/update/update_page_state.h"

#include <QWidget>

class AppButton;
class NoticeColumn;
class TextLine;

class UpdatePage : public QWidget {
    Q_OBJECT
public:
    explicit UpdatePage(const Json& arguments = {}, QWidget* parent = nullptr);
    ~UpdatePage() override;

    const UpdatePageState& state() const { return state_; }

    NoticeColumn* frame() const { return frame_; }
    TextLine* titleLine() const { return title_; }
    TextLine* textLine() const { return text_; }
    TextLine* versionLine() const { return version_; }
    AppButton* button() const { return button_; }

private:
    void retranslate_();

    UpdatePageState state_;
    NoticeColumn* frame_ = nullptr;
    TextLine* title_ = nullptr;
    TextLine* text_ = nullptr;
    TextLine* version_ = nullptr;
    AppButton* button_ = nullptr;
};
