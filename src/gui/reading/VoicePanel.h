#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace vellora {

class VoicePanelModel;

// The voice box, rate and volume sliders and the refresh / download keys of the
// reading panel. Shows the model's state and forwards the user's actions to it.
// The box shows the voices grouped by language under unselectable headings, narrowed
// to what is typed in the filter line beside it; each item carries its index in the
// model's list, so the model and the stored "音库" keep the list's order.
class VoicePanel : public QWidget {
    Q_OBJECT
public:
    explicit VoicePanel(VoicePanelModel &model, QWidget *parent = nullptr);

    // How the download key opens its page; the browser by default.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }

    QSlider *rateSlider() const { return m_rate; }
    QSlider *volumeSlider() const { return m_volume; }

signals:
    // Mouse-over hints for the status line.
    void statusMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showModel();
    void voiceActivated(int row);

    VoicePanelModel &m_model;
    std::function<void(const QUrl &)> m_openUrl;
    bool m_showing = false;
    QComboBox *m_voices = nullptr;
    QLineEdit *m_filter = nullptr;
    QSlider *m_rate = nullptr;
    QSlider *m_volume = nullptr;
    QLabel *m_rateLabel = nullptr;
    QLabel *m_volumeLabel = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_download = nullptr;
};

} // namespace vellora
