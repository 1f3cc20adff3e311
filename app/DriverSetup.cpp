/*
 * Adds the game's own state section and commands to the shared driver. The lambdas run later, when
 * the driver calls them, so they report the values of that moment, and they refuse bad input by
 * throwing engine::DriverError. The renderer pointer is captured as it is and may be null;
 * otherwise the renderer must outlive the last command that uses it.
 */
#include "app/DriverSetup.h"

#include "app/ScreenshotPath.h"
#include "engine/Driver.h"
#include "engine/Renderer.h"
#include "services/EventSink.h"
#include "services/VideoNetwork.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using nlohmann::json;

void registerDriverCommands(engine::Renderer* renderer) {
    auto& d = engine::Driver::instance();
    d.addStateSection([](json& st) {
        st["GameData"] = DataManager::GetGameData().toJson();
        st["TimeInfo"] = TimeManger::GetTimeInfo().toJson();
        // The three object pointers are reported only as set or not set.
        st["ConstValue"] = {
            {"hasInitSdk", ConstValue::hasInitSdk},
            {"playNext", ConstValue::playNext},
            {"starNum", ConstValue::starNum},
            {"freePasterWatch", ConstValue::freePasterWatch},
            {"isChamption", ConstValue::isChamption},
            {"gameControl", ConstValue::gameControl != nullptr},
            {"main", ConstValue::main != nullptr},
            {"pageView", ConstValue::pageView != nullptr},
        };
    });
    // With a null renderer, as in plain --headless, the reply has the same fields, filled from a
    // default FrameStats.
    d.addCommand("frames", [renderer](const json&) {
        engine::FrameStats s = renderer ? renderer->takeFrameStats() : engine::FrameStats{};
        return json{{"frames", s.frames},
                    {"drawMsMax", s.maxMs},
                    {"drawMsMedian", s.medianMs},
                    {"drawCpuMsMax", s.maxCpuMs},
                    {"worstCpuFrame", s.worstCpuFrame},
                    {"drawMsFirst", s.firstMs},
                    {"drawCpuMsFirst", s.firstCpuMs},
                    {"cachedFrames", s.cached},
                    {"textures", s.textures},
                    {"texts", s.texts}};
    });
    d.addCommand("events", [](const json&) {
        json list = json::array();
        for (auto& e : EventSink::drain()) list.push_back(EventSink::toJson(e));
        return json{{"events", list}};
    });
    d.addCommand("video", [](const json& cmd) {
        auto it = cmd.find("mode");
        VideoNetwork::Mode m;
        // The order of the tests matters: the value is read as text only once it is known to be
        // there and to be a string, and m is used only after parseMode() has accepted it.
        if (it == cmd.end() || !it->is_string() ||
            !VideoNetwork::parseMode(it->get<std::string>(), m))
            throw engine::DriverError(
                "\"mode\" must be \"complete\", \"close\" or \"unavailable\"");
        VideoNetwork::setMode(m);
        return json{{"mode", VideoNetwork::modeName(m)}};
    });
    d.addCommand("screenshot", [renderer](const json& cmd) {
        if (!renderer)
            throw engine::DriverError(
                "screenshot needs --offscreen (plain --headless draws nothing)");
        auto it = cmd.find("file");
        if (it == cmd.end() || !it->is_string())
            throw engine::DriverError("missing text field \"file\"");
        const std::string file = it->get<std::string>();
        // Throws before anything is written if the name is refused. The reply gives both the name
        // as asked and the absolute path used.
        const std::string path = screenshotPath(file);
        if (!renderer->screenshot(path)) throw engine::DriverError("could not write " + path);
        return json{{"file", file}, {"path", path}};
    });
}
