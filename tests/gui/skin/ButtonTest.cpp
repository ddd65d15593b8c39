// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "skin/buttons/CheckBoxButton.h"
#include "skin/buttons/DriftButton.h"
#include "skin/buttons/RadioBoxButton.h"
#include "skin/buttons/StandardButton.h"
#include "skin/frame/DialogItems.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr uint32_t kVisible = kCtrlStyleVisible;

enum class Kind { Standard, CheckBox, Radio };

std::unique_ptr<CBasicButton> MakeButton(Kind kind) {
    switch (kind) {
        case Kind::CheckBox:
            return std::make_unique<CCheckBoxButton>();
        case Kind::Radio:
            return std::make_unique<CRadioBoxButton>();
        default:
            return std::make_unique<CStandardButton>();
    }
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_parent.resize(120, 60);
    }

    // A 40 x 20 button at (10, 10) drawing its slices of 10 x 10 at (5, 3) over black.
    CBasicButton* AddSliceButton(Kind kind, int statusCount, int ctrlId = 7) {
        m_buttons.push_back(MakeButton(kind));
        CBasicButton* button = m_buttons.back().get();
        CreateCtrlWindow(*button, kVisible, LayoutRect{10, 10, 50, 30}, &m_parent, ctrlId);
        button->m_nPaintMode = 0;
        button->SetBgImage(
            WriteStrip(m_dir, QStringLiteral("strip%1.png").arg(statusCount), statusCount, 10, 10),
            statusCount, 5, 3);
        return button;
    }

    // The slice the button shows: its index, or -1 for none; atOrigin when drawn at (0, 0).
    static std::pair<int, bool> ShownSlice(CBasicButton& button) {
        const QImage image = Grab(button);
        for (int i = 0; i < static_cast<int>(kSliceColors.size()); ++i) {
            if (image.pixel(7, 5) == kSliceColors[i] && image.pixel(2, 2) == kBlack) {
                return {i, false};
            }
            if (image.pixel(2, 2) == kSliceColors[i] && image.pixel(12, 11) == kBlack) {
                return {i, true};
            }
        }
        EXPECT_EQ(image.pixel(7, 5), kBlack);
        EXPECT_EQ(image.pixel(2, 2), kBlack);
        return {-1, false};
    }

    CTestAppGuard m_app;
    QTemporaryDir m_dir;
    QWidget m_parent;
    std::vector<std::unique_ptr<CBasicButton>> m_buttons;
};

TEST_F(ButtonTest, StateSlicesTestDisabledThenPressedThenHover) {
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 4 };
    const struct {
        Kind kind;
        int count;
        bool checked;
        int state;
        int slice;
        bool atOrigin;
    } cases[] = {
        {Kind::Standard, 4, false, Normal, 0, false},
        {Kind::Standard, 4, false, Hover, 1, false},
        {Kind::Standard, 4, false, Pressed, 2, false},
        {Kind::Standard, 4, false, Pressed | Hover, 2, false},
        {Kind::Standard, 4, false, Disabled, 3, true},
        {Kind::Standard, 4, false, Disabled | Hover, 3, true},
        {Kind::Standard, 4, false, Disabled | Pressed | Hover, 3, true},
        {Kind::Standard, 4, true, Normal, 0, false},
        {Kind::Radio, 4, false, Hover, 1, false},
        {Kind::Standard, 5, false, Hover, 1, false},
        {Kind::Standard, 5, false, Disabled, 3, false},
        {Kind::Standard, 5, true, Normal, 4, false},
        {Kind::Standard, 5, true, Pressed | Hover, 4, false},
        {Kind::Standard, 5, true, Disabled, 4, false},
        {Kind::Standard, 2, false, Hover, 0, false},
        {Kind::Standard, 2, true, Disabled, 1, false},
        {Kind::Standard, 8, false, Normal, -1, false},
        {Kind::Standard, 3, false, Normal, -1, false},
        {Kind::CheckBox, 8, false, Normal, 0, false},
        {Kind::CheckBox, 8, false, Hover, 1, false},
        {Kind::CheckBox, 8, false, Pressed | Hover, 2, false},
        {Kind::CheckBox, 8, false, Disabled | Hover, 3, true},
        {Kind::CheckBox, 8, true, Normal, 4, false},
        {Kind::CheckBox, 8, true, Hover, 5, false},
        {Kind::CheckBox, 8, true, Pressed, 6, false},
        {Kind::CheckBox, 8, true, Disabled | Pressed, 7, true},
        {Kind::CheckBox, 2, true, Normal, 1, false},
        {Kind::CheckBox, 4, false, Normal, -1, false},
        {Kind::CheckBox, 4, true, Hover, -1, false},
        {Kind::CheckBox, 5, true, Normal, -1, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        CBasicButton* button = AddSliceButton(c.kind, c.count);
        button->SetCheck(c.checked ? 1 : 0);
        button->m_bMouseTracking = (c.state & Hover) != 0;
        button->setDown((c.state & Pressed) != 0);
        button->setEnabled((c.state & Disabled) == 0);
        EXPECT_EQ(ShownSlice(*button), std::make_pair(c.slice, c.atOrigin)) << "row " << row;
        ++row;
    }
}

TEST_F(ButtonTest, HoverShowsOnceThePointerRestsAndEndsWhenItLeaves) {
    CBasicButton* button = AddSliceButton(Kind::Standard, 4);
    m_parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    EXPECT_EQ(ShownSlice(*button).first, 0);
    QTest::mouseMove(button, QPoint(20, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->m_bMouseTracking; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownSlice(*button).first == 1; }));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(ShownSlice(*button).first, 2);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(ShownSlice(*button).first, 1) << "released without leaving: still hovered";
    button->setEnabled(false);
    EXPECT_EQ(ShownSlice(*button), std::make_pair(3, true));
    button->setEnabled(true);
    QTest::mouseMove(&m_parent, QPoint(100, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button->m_bMouseTracking; }));
    EXPECT_EQ(ShownSlice(*button).first, 0);
}

TEST_F(ButtonTest, SetCheckStates) {
    CBasicButton* button = AddSliceButton(Kind::Standard, 2);
    const struct {
        int request;
        int answer;
    } cases[] = {{1, 1}, {0, 0}, {2, 1}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        button->SetCheck(c.request);
        EXPECT_EQ(button->GetCheck(), c.answer) << c.request;
    }
}

class ButtonTextTest : public ButtonTest {
protected:
    CBasicButton* AddTextButton(Kind kind, int offsetX, int offsetY) {
        m_buttons.push_back(MakeButton(kind));
        CBasicButton* button = m_buttons.back().get();
        CreateCtrlWindow(*button, kVisible, LayoutRect{0, 0, 80, 24}, &m_parent, 1);
        button->m_nPaintMode = PAINT_BGCOLOR;
        button->m_bgColor = kBlack;
        button->m_textColor = 0xFFFFFFFF;
        button->SetTextFont(QStringLiteral("Tahoma"), 12);
        button->SetText(QStringLiteral("Log In"), offsetX, offsetY);
        return button;
    }

    static QRect Ink(CBasicButton& button) { return InkBounds(Grab(button), kBlack); }
};

TEST_F(ButtonTextTest, ZeroOffsetsCentreTheTextAndPressingSinksItOnePixel) {
    CBasicButton* button = AddTextButton(Kind::Standard, 0, 0);
    const QRect centred = Ink(*button);
    ASSERT_FALSE(centred.isEmpty());
    EXPECT_NEAR(centred.center().x(), 40, 2);
    EXPECT_NEAR(centred.center().y(), 12, 2);
    button->setDown(true);
    EXPECT_EQ(Ink(*button), centred.translated(1, 1));

    CBasicButton* placed = AddTextButton(Kind::Standard, 5, 0);
    const QRect left = Ink(*placed);
    // Drawn from x 5: its ink starts where the same text drawn from x 5 starts.
    QImage expected(80, 24, QImage::Format_RGB32);
    expected.fill(kBlack);
    {
        QPainter painter(&expected);
        painter.setFont(*placed->m_pFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         QStringLiteral("Log In"));
    }
    EXPECT_EQ(left.left(), InkBounds(expected, kBlack).left());
    EXPECT_EQ(left.top(), centred.top());
    placed->SetText(QStringLiteral("Log In"), 6, 0);
    EXPECT_EQ(Ink(*placed), left.translated(1, 0));
}

TEST_F(ButtonTextTest, CheckBoxTextStaysWhenPressed) {
    CBasicButton* box = AddTextButton(Kind::CheckBox, 0, 6);
    const QRect released = Ink(*box);
    box->setDown(true);
    EXPECT_EQ(Ink(*box), released);
}

TEST_F(ButtonTest, PushButtonClickIsACommandToItsParent) {
    CBasicButton* button = AddSliceButton(Kind::Standard, 4, 2107);
    QSignalSpy spy(button, &CBasicButton::notifyParent);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toUInt(), COMMAND_MESSAGE);
    EXPECT_EQ(spy[0][1].toInt(), 2107);
    EXPECT_EQ(button->GetCheck(), 0);
}

TEST_F(ButtonTest, TwoCheckBoxClicksToggleTwiceAndSendTwoCommands) {
    CBasicButton* box = AddSliceButton(Kind::CheckBox, 8, 2110);
    QSignalSpy spy(box, &CBasicButton::notifyParent);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->GetCheck(), 1);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->GetCheck(), 0);
    ASSERT_EQ(spy.count(), 2);
    for (const QList<QVariant>& message : spy) {
        EXPECT_EQ(message[0].toUInt(), COMMAND_MESSAGE);
        EXPECT_EQ(message[1].toInt(), 2110);
    }
}

TEST_F(ButtonTest, RadioClickClearsTheRestOfItsGroupAndSendsOneMessage) {
    std::vector<CBasicButton*> radios;
    for (int i = 0; i < 4; ++i) {
        m_buttons.push_back(std::make_unique<CRadioBoxButton>());
        // Three in the first group; the fourth begins the next one.
        const uint32_t style = (i == 0 || i == 3) ? kVisible | kCtrlStyleGroup : kVisible;
        CreateCtrlWindow(*m_buttons.back(), style, LayoutRect{0, i * 12, 30, i * 12 + 10},
                         &m_parent, 31 + i);
        radios.push_back(m_buttons.back().get());
        radios.back()->SetCheck(1);
    }
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (CBasicButton* radio : radios) {
        spies.push_back(std::make_unique<QSignalSpy>(radio, &CBasicButton::notifyParent));
    }
    QTest::mouseClick(radios[1], Qt::LeftButton);
    EXPECT_EQ(radios[0]->GetCheck(), 0);
    EXPECT_EQ(radios[1]->GetCheck(), 1);
    EXPECT_EQ(radios[2]->GetCheck(), 0);
    EXPECT_EQ(radios[3]->GetCheck(), 1) << "another group";
    ASSERT_EQ(spies[1]->count(), 1);
    EXPECT_EQ((*spies[1])[0][0].toUInt(), WM_RADIO_SELECTED);
    EXPECT_EQ((*spies[1])[0][1].toInt(), 32);
    EXPECT_EQ(spies[0]->count() + spies[2]->count() + spies[3]->count(), 0);
}

TEST_F(ButtonTest, RadioWithoutIdentifierIsCheckedButSendsNothing) {
    CBasicButton* radio = AddSliceButton(Kind::Radio, 4, 0);
    QSignalSpy spy(radio, &CBasicButton::notifyParent);
    QTest::mouseClick(radio, Qt::LeftButton);
    EXPECT_EQ(radio->GetCheck(), 1);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ButtonTest, ButtonsHaveTheHandCursorAndDriftButtonsATip) {
    CDriftButton drift;
    drift.CreateToolTip(&drift, QStringLiteral("Close Button"));
    EXPECT_EQ(drift.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(drift.toolTip().contains(QStringLiteral("Close Button")));
    EXPECT_EQ(AddSliceButton(Kind::CheckBox, 8)->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
