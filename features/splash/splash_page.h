// The first page of every run and of every restart: the animated logo on the dark background
// while the landing decides where to go.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QVariantAnimation;
class SplashMark;
class SplashWord;
class SplashProgress;

class SplashPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMarkSize = 84;
    static constexpr int kWordSize = 34;
    static constexpr int kMarkGap = 18;
    static constexpr int kProgressGap = 40;
    static constexpr int kProgressWidth = 120;
    static constexpr int kProgressHeight = 3;
    static constexpr quint32 kProgressTrack = 0x223FE6A6;

    // The landing starts at once.
    explicit SplashPage(QWidget* parent = nullptr);
    ~SplashPage() override;

    // Milliseconds into the entrance; its end when decorative motion is off.
    int entranceAt() const;

private:
    void setTime_(int ms);

    QElapsedTimer since_;
    SplashMark* mark_ = nullptr;
    SplashWord* word_ = nullptr;
    SplashProgress* progress_ = nullptr;
    QVariantAnimation* entrance_ = nullptr;
    int time_ = 0;
};
