// The ground of the game world's tests: the log service, an application (whose settings the game
// reads), and a hand-driven time manager with one named timer for the objects under test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/timer.h"
#include "support/log_service.h"

namespace tarn::test {

class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(const wchar_t* timerId) : m_Parent(m_Time.AttachTimer(timerId)) { m_Log.Clear(); }

    /// Adds a document to the application's settings.
    void LoadSettings(const std::string& xml) {
        EXPECT_TRUE(m_App.GetSettings().ParseXml(xml.data(), xml.size()));
    }
    /// Every timer of the test's time manager advances by ms.
    void Advance(double ms) {
        m_Now += ms;
        m_Time.Update();
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();  // before anything logs
    brio::core::CApplication m_App;
    double m_Now = 0.0;
    brio::core::CTimeManager m_Time{[this] { return m_Now; }};
    brio::core::CTimer* m_Parent;
};

}  // namespace tarn::test
