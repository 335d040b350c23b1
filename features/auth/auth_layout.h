// The frame of the screens before sign-in: the dark aurora background, a top bar (back button,
// logo, language pill) and the screen's content on a light card. From 900 pixels wide the card
// sits in a glass panel beside the brand panel with its animated drawing.
#pragma once

#include <QPointer>
#include <QWidget>

class CircleBtn;
class LanguagePill;
class QScrollArea;
class QVBoxLayout;
class AppLogo;

class AuthLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;
    static constexpr int kPanelMax = 1080;
    // Below this height the wide frame draws its margins closer.
    static constexpr int kShortHeight = 780;

    // Takes `child` over.
    AuthLayout(QWidget* child, bool showBack, int maxWidth, QWidget* parent = nullptr);
    ~AuthLayout() override;

    static bool isWideFor(int width) { return width >= kWideFrom; }
    bool isWideForm() const { return wide_; }

    QWidget* child() const { return child_; }
    CircleBtn* backButton() const { return back_; }
    LanguagePill* languagePill() const { return pill_; }
    AppLogo* barLogo() const { return logo_; }
    // The brand panel while the wide form shows, else null.
    QWidget* brandPanel() const { return brand_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build_(bool wide);
    QWidget* phone_();
    QWidget* wide_form_();
    // The wide frame's margins, closer on a short window so that the default 1280 × 720 one
    // shows the whole card without a scroll bar.
    void fitHeight_(int height);

    QPointer<QWidget> child_;
    bool showBack_;
    int maxWidth_;
    bool wide_ = false;
    QVBoxLayout* column_ = nullptr;
    CircleBtn* back_ = nullptr;
    AppLogo* logo_ = nullptr;
    LanguagePill* pill_ = nullptr;
    QPointer<QWidget> body_;
    QPointer<QWidget> brand_;
    QPointer<QWidget> wideContent_;
    QPointer<QWidget> wideHolder_;
    QPointer<QWidget> wideCard_;
};
