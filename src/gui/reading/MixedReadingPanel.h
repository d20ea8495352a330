#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vellora {

class MixedReadingPanelModel;

// The mixed-reading settings on the settings page: the switch "选择框允许中英混读"
// above the group "后台语音库分组框" (background voice, its volume and rate, which
// language it reads, the number options and a note). While mixed reading is off the
// label "透明标签禁止" lies over the whole group and blocks it. Shows the model's
// state and forwards the user's actions to it.
class MixedReadingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb ChosenEnglishColour = 0x0000FF; // blue
    static constexpr QRgb ChosenChineseColour = 0x800000; // dark red
    static constexpr QRgb UnchosenColour = 0xC0C0C0;      // grey

    explicit MixedReadingPanel(MixedReadingPanelModel &model, QWidget *parent = nullptr);

    // How the download key opens its page; the browser by default.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showModel();
    void placeCover();

    MixedReadingPanelModel &m_model;
    std::function<void(const QUrl &)> m_openUrl;
    bool m_showing = false;
    QCheckBox *m_mixed = nullptr;
    QGroupBox *m_group = nullptr;
    QRadioButton *m_readsEnglish = nullptr;
    QRadioButton *m_readsChinese = nullptr;
    QComboBox *m_voices = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_download = nullptr;
    QSlider *m_volume = nullptr;
    QSlider *m_rate = nullptr;
    QLabel *m_volumeLabel = nullptr;
    QLabel *m_rateLabel = nullptr;
    QCheckBox *m_longNumbers = nullptr;
    QLineEdit *m_threshold = nullptr;
    QCheckBox *m_digitsAfterLetters = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_cover = nullptr;
};

} // namespace vellora
