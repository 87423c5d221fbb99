#pragma once

#include <QWidget>

/// The splash window's picture: the Southern Cross over a night-blue sky, painted so
/// it stays sharp at any size.
class SplashPicture : public QWidget {
    Q_OBJECT
public:
    explicit SplashPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {180, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
