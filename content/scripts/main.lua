-- Entry script of the game, run once loading has finished: the menus, the game flow and every
-- function the game calls by name (update_game.*, game.*, game_window.*, bonus.*, help_window.*).
-- Windows come from properties/gui.xml; each menu's handlers are the table its "lua_table" names.

dofile("scripts/helpers.lua")
dofile("scripts/editor_dialogs.lua")

-- ---------------------------------------------------------------------------------------------
-- Small tools

ui = ui or {}

local ERROR = 30
local WARNING = 20
local INFO = 10

function ui.log(level, text)
    local ok = pcall(function() brio.core.GetLog().LogString(level, "script: " .. text) end)
    if not ok then io.stderr:write("script: ", text, "\n") end
end

-- Runs f; a failure (a binding the build lacks, bad data) is logged and answered with nil.
function ui.try(what, f, ...)
    local ok, result = pcall(f, ...)
    if ok then return result end
    ui.log(ERROR, what .. ": " .. tostring(result))
    return nil
end

function ui.app() return brio.core.g_Application end
function ui.settings() return ui.app().GetSettings() end

-- Any value as a plain script string ("" for nil).
function ui.text(value)
    if type(value) == "string" then return value end
    if value == nil then return "" end
    return tostring(value)
end

-- The text of a localized string reference such as "$98", as a plain script string.
function ui.string(ref)
    local text = ui.try("string " .. ref, function() return brio.misc.g_StringTable.Instance().FormatByStringsID(ref) end)
    if text == nil then return ref end
    return ui.text(text)
end

-- Builds the window with that id from properties/gui.xml; cls is its class (a plain CWindow by default).
function ui.load_window(id, cls)
    return ui.try("window " .. id, function()
        local settings = ui.settings()
        local description = settings.GetChild("GUI", false).GetChildByAttributeRef("window", "id", id, true)
        if description == nil then error("no window description") end
        local window = (cls or brio.gui.CWindow)()
        window.Load(description, settings.GetChild("GUITemplates", false))
        window.UpdateLayout()
        return window
    end)
end

-- Makes a window the main window; the window before it is released by the application.
function ui.show(window)
    if window == nil then return nil end
    ui.try("main window", function() ui.app().SetMainWindow(brio.gui.CWindowPtrT(window)) end)
    return window
end

-- Opens the dialog with that id as a child window of parent, centred on the screen.
function ui.open_child(parent, id)
    local window = ui.load_window(id)
    if window == nil or parent == nil then return nil end
    ui.try("child window " .. id, function()
        local size = window.GetSize()
        window.SetOffset((1024 - size.X) / 2, (768 - size.Y) / 2)
        parent.AddChildWindow(brio.gui.CWindowPtrT(window))
    end)
    return window
end

function ui.close_child(window)
    if window == nil then return end
    ui.try("close window", function()
        local parent = window.GetParentWindow()
        if parent ~= nil then parent.RemoveChildWindow() else window.AddFlags(brio.gui.CBaseWidget.FlagDead) end
    end)
end

function ui.widget(window, id, cls)
    return ui.try("widget " .. id, function()
        local found = window.GetWidget(id, true)
        if found == nil then return nil end
        found = found.get and found.get() or found
        if cls then return __cast(found, cls) end
        return found
    end)
end

function ui.set_text(window, id, text)
    local label = ui.widget(window, id, brio.gui.CLabelWidget)
    if label ~= nil then ui.try("text " .. id, function() label.SetText(text) end) end
end

-- The id of the widget that raised an event, or "".
function ui.sender_id(sender)
    if sender == nil then return "" end
    return ui.text(ui.try("sender", function() return sender.GetId() end))
end

function ui.quit()
    ui.try("quit", function() ui.app().Shutdown() end)
end

-- ---------------------------------------------------------------------------------------------
-- Game services, reached through the game's script interface

game_data = game_data or {}

function game_data.profiles() return tarn.g_ProfileManager.Instance() end
function game_data.options() return tarn.g_GameOptions.Instance() end
function game_data.difficulty() return tarn.g_Difficulty.Instance() end
function game_data.campaigns() return tarn.le.g_Campaigns.Instance() end
function game_data.factory() return tarn.g_EffectsFactory.Instance() end
function game_data.level() return game and game.g_Level end

-- Writes the options file with the current profile's options joined into the per-profile map.
function game_data.save_options()
    ui.try("save options", function()
        local options = game_data.options()
        options.UpdateLocalSettings()
        options.Save()
    end)
end

function game_data.current_profile()
    return ui.try("current profile", function() return game_data.profiles().GetCurrentProfile() end)
end

-- The hint bubbles follow the current profile's "Show hints" option.
function game_data.apply_hint_option()
    ui.try("hint option", function()
        local profile = game_data.profiles().GetCurrentProfile()
        if profile ~= nil then profile.SetShow(game_data.options().GetShowHint()) end
    end)
end

function game_data.play_menu_music()
    ui.try("menu music", function() tarn.g_MusicPlayer.Instance().PlayWithoutSlide("music\\menu.ogg") end)
end

-- The campaigns installed, as a list of {id, guid, levels}.
function game_data.campaign_list()
    local list = {}
    ui.try("campaigns", function()
        local campaigns = game_data.campaigns()
        for i = 0, campaigns.EnumCampaigns() - 1 do
            local campaign = campaigns.GetCampaign(i)
            if campaign ~= nil then
                table.insert(list, {id = ui.text(campaign.GetId()), guid = ui.text(campaign.GetGUIDStr()),
                                    levels = campaign.EnumLevels()})
            end
        end
    end)
    return list
end

-- ---------------------------------------------------------------------------------------------
-- Menus of the main screen

menus = menus or {}

function menus.main()
    game_data.apply_hint_option()
    local window = ui.load_window("main_menu", tarn.CMainMenu)
    if window == nil then return end
    ui.show(window)
    local profile = game_data.current_profile()
    if profile ~= nil then
        ui.set_text(window, "welcome", string.format(ui.string("$22"), ui.text(profile.GetName())))
    end
    game_data.play_menu_music()
end

main_menu = main_menu or {}
function main_menu.OnChildAction(w, event, sender)
    if event ~= "pressed" then return end
    local id = ui.sender_id(sender)
    if id == "play" then
        if game_data.current_profile() == nil then menus.profiles(true) else menus.campaigns() end
    elseif id == "profiles" then menus.profiles()
    elseif id == "options" then menus.options()
    elseif id == "records" then menus.records()
    elseif id == "credits" then menus.credits()
    elseif id == "level_editor" then menus.level_editor()
    elseif id == "quit" then ui.quit()
    end
end

-- Profiles: the list of profiles, a name field to make one, select and delete.
profiles_menu = profiles_menu or {}

-- From Play with no profile yet, the profile made goes on to the campaigns.
function menus.profiles(to_campaigns)
    profiles_menu.to_campaigns = to_campaigns
    local window = ui.show(ui.load_window("profiles_menu"))
    if window ~= nil then profiles_menu.fill(window) end
end

function profiles_menu.fill(w)
    local list = ui.widget(w, "profile_list", brio.gui.CListWidget)
    if list == nil then return end
    ui.try("profile list", function()
        list.ClearLines()
        local profiles = game_data.profiles()
        local current = game_data.current_profile()
        for i = 0, profiles.EnumProfiles() - 1 do
            local name = ui.text(profiles.GetProfile(i).GetName())
            list.AddLine(name)
            if current ~= nil and ui.text(current.GetName()) == name then list.SelectLine(i, false) end
        end
    end)
end

function profiles_menu.selected(w)
    local list = ui.widget(w, "profile_list", brio.gui.CListWidget)
    if list == nil then return nil end
    return ui.try("selected profile", function()
        local line = list.GetSelectedLine()
        if line < 0 then return nil end
        return ui.text(list.GetLine(line))
    end)
end

function profiles_menu.create(w)
    local edit = ui.widget(w, "name", brio.gui.CEditWidget)
    local name = edit and ui.text(ui.try("name", function() return edit.GetText() end)) or ""
    name = string.gsub(name, "^%s*(.-)%s*$", "%1")
    if name == "" then return end
    local profiles = game_data.profiles()
    if ui.try("profile lookup", function() return profiles.GetProfile(name) end) ~= nil then
        ui.set_text(w, "message", ui.string("$36"))
        return
    end
    ui.try("create profile", function()
        profiles.CreateProfile(name, true)
        profiles.Save()
    end)
    if profiles_menu.to_campaigns and game_data.current_profile() ~= nil then menus.campaigns() else menus.main() end
end

function profiles_menu.OnChildAction(w, event, sender)
    if event ~= "pressed" then return end
    local id = ui.sender_id(sender)
    if id == "create" then
        profiles_menu.create(w)
    elseif id == "select" then
        local name = profiles_menu.selected(w)
        if name then ui.try("select profile", function() game_data.profiles().SetCurrentProfile(name) end) end
        menus.main()
    elseif id == "delete" then
        local name = profiles_menu.selected(w)
        if name then
            ui.try("delete profile", function()
                game_data.profiles().DeleteProfile(name)
                game_data.profiles().Save()
            end)
        end
        profiles_menu.fill(w)
    elseif id == "back" then
        menus.main()
    end
end

function profiles_menu.OnKeyDown(w, key)
    if key == 13 then profiles_menu.create(w) return true end
    if key == 27 then menus.main() return true end
    return false
end

-- Campaigns: pick an installed campaign, then a difficulty; the game starts at the player's level.
campaigns_menu = campaigns_menu or {}

function menus.campaigns()
    local window = ui.show(ui.load_window("campaigns_menu"))
    if window == nil then return end
    campaigns_menu.list = game_data.campaign_list()
    local list = ui.widget(window, "campaign_list", brio.gui.CListWidget)
    if list == nil then return end
    ui.try("campaign list", function()
        list.ClearLines()
        for _, campaign in ipairs(campaigns_menu.list) do list.AddLine(flow.campaign_line(campaign)) end
        if #campaigns_menu.list > 0 then list.SelectLine(0, false) end
    end)
    if #campaigns_menu.list == 0 then ui.set_text(window, "info", ui.string("$44")) end
end

function campaigns_menu.selected(w)
    local list = ui.widget(w, "campaign_list", brio.gui.CListWidget)
    local line = list and ui.try("selected campaign", function() return list.GetSelectedLine() end) or -1
    return campaigns_menu.list and campaigns_menu.list[line + 1]
end

function campaigns_menu.OnChildAction(w, event, sender)
    if event ~= "pressed" then return end
    local id = ui.sender_id(sender)
    if id == "start" then
        local campaign = campaigns_menu.selected(w)
        if campaign == nil then return end
        difficulty_menu.campaign = campaign
        difficulty_menu.in_game = false
        flow.show_difficulty_starts(ui.open_child(w, "difficulty_menu"), campaign)
    elseif id == "back" then
        menus.main()
    end
end

-- Difficulty: chosen before a campaign starts, and once inside a game when the level asks for it.
difficulty_menu = difficulty_menu or {}
local difficulty_buttons = {easy = 0, normal = 1, hard = 2, expert = 3}

function difficulty_menu.OnChildAction(w, event, sender)
    local id = ui.sender_id(sender)
    local level = difficulty_buttons[id]
    if level ~= nil then
        ui.try("difficulty", function() game_data.difficulty().SetDifficultyLevel(level) end)
    elseif not (id == "back" or event == "key_down_escape" or event == "key_down_enter") then
        return
    end
    ui.close_child(w)
    if difficulty_menu.in_game then
        game_window.resume()
    elseif level ~= nil and difficulty_menu.campaign then
        flow.start_campaign(difficulty_menu.campaign)
    end
end

-- Options: volumes, graphics quality, screen mode and the hint switch. Apply keeps the changes (a new
-- screen mode once confirmed); Cancel goes back to the options last kept.
options_menu = options_menu or {}
local resolutions = {{800, 600}, {1024, 768}, {1280, 960}}

function menus.options()
    local window = ui.show(ui.load_window("options_menu"))
    if window == nil then return end
    options_menu.fill_volumes(window)
    ui.try("options", function()
        local options = game_data.options()
        ui.widget(window, "graph_quality", brio.gui.CComboBoxWidget).SelectLine(options.GetGraphQuality(), false)
        ui.widget(window, "show_hint", brio.gui.CCheckboxWidget).Check(options.GetShowHint(), false)
        ui.widget(window, "custom_cursor", brio.gui.CCheckboxWidget).Check(options.GetCustomCursors(), false)
        local mode = options.GetScreenMode()
        ui.widget(window, "full_screen", brio.gui.CCheckboxWidget).Check(mode.FullScreen, false)
        for i, r in ipairs(resolutions) do
            if r[1] == mode.Width and r[2] == mode.Height then
                ui.widget(window, "resolution", brio.gui.CComboBoxWidget).SelectLine(i - 1, false)
            end
        end
    end)
end

-- The volume sliders of an options window show the current volumes.
function options_menu.fill_volumes(w)
    ui.try("volumes", function()
        local options = game_data.options()
        ui.widget(w, "sound_volume", tarn.CFixedSliderWidget).SetValue(math.floor(options.GetSoundVolume() / 10 + 0.5), false)
        ui.widget(w, "music_volume", tarn.CFixedSliderWidget).SetValue(math.floor(options.GetMusicVolume() / 10 + 0.5), false)
    end)
end

function options_menu.volumes(w)
    ui.try("volumes", function()
        local options = game_data.options()
        options.SetSoundVolume(ui.widget(w, "sound_volume", tarn.CFixedSliderWidget).GetValue() * 10)
        options.SetMusicVolume(ui.widget(w, "music_volume", tarn.CFixedSliderWidget).GetValue() * 10)
        options.ApplyMusicChanges()
    end)
end

function options_menu.apply(w)
    options_menu.volumes(w)
    local mode_changed = false
    ui.try("apply options", function()
        local options = game_data.options()
        options.SetGraphQuality(ui.widget(w, "graph_quality", brio.gui.CComboBoxWidget).GetSelectedLine())
        options.SetShowHint(ui.widget(w, "show_hint", brio.gui.CCheckboxWidget).IsChecked())
        options.SetCustomCursors(ui.widget(w, "custom_cursor", brio.gui.CCheckboxWidget).IsChecked())
        local r = resolutions[ui.widget(w, "resolution", brio.gui.CComboBoxWidget).GetSelectedLine() + 1] or resolutions[2]
        local full = ui.widget(w, "full_screen", brio.gui.CCheckboxWidget).IsChecked()
        local mode = options.GetScreenMode()
        if mode.Width ~= r[1] or mode.Height ~= r[2] or mode.FullScreen ~= full then
            options.SetScreenMode(tarn.ScreenModeInfo(full, true, r[1], r[2]))
            mode_changed = true
        end
        options.ApplyOptionsChanges()
    end)
    game_data.apply_hint_option()
    if mode_changed then
        resolution_dialog.open(w)
    else
        game_data.save_options()
    end
end

function options_menu.OnChildAction(w, event, sender)
    local id = ui.sender_id(sender)
    if event == "value_changed" then
        options_menu.volumes(w)
    elseif event == "pressed" and id == "apply" then
        options_menu.apply(w)
    elseif event == "pressed" and id == "back" then
        ui.try("restore options", function() game_data.options().RestoreOptions() end)
        menus.main()
    end
end

-- The new screen mode is kept only when the player confirms it within ten seconds.
resolution_dialog = resolution_dialog or {}

function resolution_dialog.open(parent)
    local dialog = ui.try("resolution dialog", function() return tarn.CResolutionApplyDialog("resolution_dialog.timeout", 10000) end)
    if dialog == nil then return end
    ui.try("resolution dialog", function()
        local settings = ui.settings()
        local description = settings.GetChild("GUI", false).GetChildByAttributeRef("window", "id", "resolution_apply_dialog", true)
        dialog.Load(description, settings.GetChild("GUITemplates", false))
        local size = dialog.GetSize()
        dialog.SetOffset((1024 - size.X) / 2, (768 - size.Y) / 2)
        parent.AddChildWindow(brio.gui.CWindowPtrT(dialog))
    end)
end

function resolution_dialog.finish(w, keep)
    if keep then
        game_data.save_options()
    else
        ui.try("screen mode", function() game_data.options().RestoreResolution() end)
    end
    ui.close_child(w)
end

function resolution_dialog.timeout(w)
    resolution_dialog.finish(w, false)
end

function resolution_dialog.OnChildAction(w, event, sender)
    local id = ui.sender_id(sender)
    if id == "ok" or event == "key_down_enter" then
        resolution_dialog.finish(w, true)
    elseif id == "cancel" or event == "key_down_escape" then
        resolution_dialog.finish(w, false)
    end
end

-- The level editor: the main window while it is open; Escape goes back to the main menu, which
-- releases it.
tarn_le_window = tarn_le_window or {}

function menus.level_editor()
    local window = ui.try("level editor", function() return tarn.le.CLevelEditorMainWindow() end)
    ui.show(window)
end

function tarn_le_window.on_quit(w)
    menus.main()
end

function tarn_le_window.OnChildAction(w, event, sender)
end

-- A campaign made for a newer program than this one.
select_campaign = select_campaign or {}

function select_campaign.update_game(w, id)
    ui.log(INFO, "the campaign " .. ui.text(id) .. " needs a newer version of the game")
end

-- Records: the local table, one difficulty at a time.
records_menu = records_menu or {}
local difficulty_ids = {"Easy", "Normal", "Hard", "Expert"}
local difficulty_names = {"$237", "$238", "$239", "$240"}

function menus.records()
    local window = ui.show(ui.load_window("records_menu"))
    if window == nil then return end
    records_menu.page = records_menu.page or 2
    records_menu.fill(window)
end

function records_menu.fill(w)
    ui.set_text(w, "difficulty", ui.string(difficulty_names[records_menu.page]))
    local lines = {}
    ui.try("records", function()
        local it = tarn.g_RecordTable.Instance().GetRecords("Local", difficulty_ids[records_menu.page])
        local place = 1
        while not it.IsEnd() and place <= 10 do
            local record = it.Get()
            table.insert(lines, string.format("%2d.  %-20s %8d  %4d", place, ui.text(record.Name), record.Score, record.Gems))
            it.Next()
            place = place + 1
        end
    end)
    ui.set_text(w, "table", table.concat(lines, "\n"))
end

function records_menu.OnChildAction(w, event, sender)
    if event ~= "pressed" then return end
    local id = ui.sender_id(sender)
    if id == "previous" then
        records_menu.page = (records_menu.page + 2) % 4 + 1
        records_menu.fill(w)
    elseif id == "next" then
        records_menu.page = records_menu.page % 4 + 1
        records_menu.fill(w)
    elseif id == "back" then
        menus.main()
    end
end

credits_menu = credits_menu or {}
function menus.credits()
    ui.show(ui.load_window("credits_menu"))
end
function credits_menu.OnChildAction(w, event, sender)
    if event == "pressed" and ui.sender_id(sender) == "back" then menus.main() end
end

loading_window = loading_window or {}

-- ---------------------------------------------------------------------------------------------
-- Game flow

flow = flow or {}

-- The current profile's progress in the campaign at the difficulty of that index (0 Easy .. 3 Expert;
-- the current one when nil) when a game can resume it, else nil; `report` logs progress that no game
-- of this campaign can have.
function flow.saved_progress(campaign, report, difficulty)
    return ui.try("progress", function()
        local info = game_data.current_profile().GetCampaignByGUID(campaign.guid)
        if info == nil then return nil end
        difficulty = difficulty or game_data.difficulty().GetDifficultyLevel()
        local progress = info.GetDifficultyLevel(difficulty_ids[difficulty + 1])
        if progress == nil or progress.CurrentLevel <= 0 or progress.CurrentLevel == campaign.levels then return nil end
        if progress.LifesCount < 0 or progress.CurrentLevel > campaign.levels then
            if report then
                ui.log(WARNING, string.format("saved progress (level %d, lives %d) is no game to resume: the campaign starts afresh",
                    progress.CurrentLevel, progress.LifesCount))
            end
            return nil
        end
        return progress
    end)
end

-- The level (0-based) a game of the campaign at that difficulty (the current one when nil) starts at,
-- and the saved progress it continues, or nil, as flow.start_campaign finds them.
function flow.start_level(campaign, difficulty)
    local progress = flow.saved_progress(campaign, false, difficulty)
    return progress and progress.CurrentLevel or 0, progress
end

-- The difficulty of that index (the current one when nil), by its name for the player.
function flow.difficulty_name(difficulty)
    difficulty = difficulty or ui.try("difficulty", function() return game_data.difficulty().GetDifficultyLevel() end) or 1
    return ui.string(difficulty_names[difficulty + 1] or "$238")
end

-- A campaign's line in the campaigns list: the level a game at the current difficulty starts at, with
-- that difficulty named (the difficulty menu then says it for each).
function flow.campaign_line(campaign)
    return string.format(ui.string("$43"), flow.start_level(campaign) + 1, campaign.levels, flow.difficulty_name()) ..
        "  " .. campaign.id
end

-- Under each button of the difficulty menu Start opens: the level that choice plays first, and whether
-- it continues a saved game there. Empty for the question inside a game.
function flow.show_difficulty_starts(w, campaign)
    if w == nil then return end
    for index, id in ipairs({"easy", "normal", "hard", "expert"}) do
        local text = ""
        if campaign ~= nil then
            local level, progress = flow.start_level(campaign, index - 1)
            text = string.format(ui.string(progress and "$46" or "$47"), level + 1)
        end
        ui.set_text(w, id .. "_start", text)
    end
end

-- What "Try again" restarts: the campaign at the difficulty just played, from the level it starts at.
function flow.retry_text(campaign)
    return string.format(ui.string("$106"), campaign.id, flow.difficulty_name(), flow.start_level(campaign) + 1)
end

-- Starts or continues a campaign: the player's saved progress in it, else its first level. A lost or
-- won game, or progress no game of this campaign can have (an older build's), starts afresh; progress
-- without a life left resumes with the difficulty's lives.
function flow.start_campaign(campaign)
    local level, score, gems = 0, 0, 0
    local lives = ui.try("lives", function()
        local keys = {"easy", "normal", "hard", "expert"}
        local key = keys[game_data.difficulty().GetDifficultyLevel() + 1] or "normal"
        local group = ui.settings().GetChild("Constants", false).GetChild("difficulty_levels", false).GetChild("lives", false)
        return tonumber(ui.text(group.GetValue(key)))
    end) or 3
    local progress = flow.saved_progress(campaign, true)
    if progress ~= nil then
        level, score, gems = progress.CurrentLevel, progress.PointNumber, progress.GemsColected
        -- No life left (or a damaged count, which reads as 0) would lose the game at once: it goes on
        -- from its level and score with the difficulty's lives.
        if progress.LifesCount >= 1 then
            lives = progress.LifesCount
        else
            ui.log(WARNING, string.format("saved progress (level %d) has no life left: it resumes with %d lives",
                progress.CurrentLevel, lives))
        end
    end
    flow.campaign = campaign
    flow.start_game(campaign.guid, level, score, gems, lives)
end

function flow.start_game(guid, level, score, gems, lives)
    game_data.apply_hint_option()
    ui.try("music", function() tarn.g_MusicPlayer.Instance().StopWithoutSlide() end)
    local window = ui.try("game window", function() return tarn.CGameWindow() end)
    if window == nil then
        menus.main()
        return
    end
    game_window.current = window
    ui.show(window)
    local started = ui.try("start game", function()
        window.SetShowDifDialog(true)
        return window.InitGame(guid, level, score, gems, lives)
    end)
    -- A level that cannot be loaded has been reported; nothing was played or saved.
    if not started then menus.main() end
end

-- The script hooks of the game window.
game_window = game_window or {}

-- The game window as the hooks receive it (a plain window) seen as the game window.
function game_window.remember(window)
    game_window.current = ui.try("game window", function() return tarn.ConvertToGameWindow(window) end) or window
end

function game_window.resume()
    local window = game_window.current
    if window ~= nil then ui.try("resume", function() window.PauseGame(false) end) end
end

-- Escape, a right click or losing the focus: the pause menu.
function game_window.start_game_menu_script(window)
    game_window.remember(window)
    if window ~= nil and ui.try("menu open", function() return window.GetChildWindow().get() end) == nil then
        ui.open_child(window, "pause_menu")
    end
end

function game_window.start_dificulty_menu_script(window)
    game_window.remember(window)
    difficulty_menu.in_game = true
    flow.show_difficulty_starts(ui.open_child(window, "difficulty_menu"), nil)
end

-- Play tests rate a level here; the game ships without a rating dialog.
function game_window.level_rating()
end

-- No statistics server exists: unsent records stay in stat.txt.
function game_window.need_send_statistics()
    ui.log(INFO, "statistics: records are kept in stat.txt, nothing is sent")
end

-- Appends the records of the statistics to stat.txt: two header lines, then one line per record.
function game_window.save_statistics()
    local lines = ui.try("statistics", function()
        local list = {}
        local it = tarn.g_Statistics.Instance().GetRecords()
        while not it.IsEnd() do
            local r = it.Get()
            table.insert(list, string.format("%s\t%s\t%d\t%d\t%d\t%d-%d\t%d-%d\t%d-%d\t%d\t%d", ui.text(r.PlayerName),
                ui.text(r.CampaignName), r.LevelNumber, r.Difficulty, r.LevelTime, r.LivesStart, r.LivesEnd,
                r.ScoresStart, r.ScoresEnd, r.GemsStart, r.GemsEnd, r.StopReason, r.Rating))
            it.Next()
        end
        return list
    end) or {}
    local exists = io.open("stat.txt", "r")
    if exists then exists:close() end
    local file = io.open("stat.txt", "a")
    if not file then
        ui.log(ERROR, "cannot write stat.txt")
        return
    end
    if not exists then
        file:write("Play-test statistics\n")
        file:write("player\tcampaign\tlevel\tdifficulty\ttime\tlives\tscore\tgems\tstop\trating\n")
    end
    for _, line in ipairs(lines) do file:write(line, "\n") end
    file:close()
end

-- The game window that calls, or the main window.
local function game_or_main(game)
    if game ~= nil then return game end
    local window = ui.app().GetMainWindow()
    return window and (window.get and window.get() or window)
end

function game_window.win_game_script(game, name, gems, score)
    local dialog = ui.open_child(game_or_main(game), "win_menu")
    if dialog ~= nil then ui.set_text(dialog, "score", string.format(ui.string("$99"), score or 0)) end
end

function game_window.lose_game_script(game)
    local menu = ui.open_child(game_or_main(game), "lose_menu")
    -- A test play's "Try again" goes back to the level editor.
    if menu ~= nil and flow.campaign and not game_window.in_test_play(game) then
        ui.set_text(menu, "retry_info", flow.retry_text(flow.campaign))
    end
end

-- Game menus: children of the game window; Enter and Escape close them and the game goes on.
local function closes_on_keys(tbl, on_button)
    function tbl.OnChildAction(w, event, sender)
        if event == "key_down_enter" or event == "key_down_escape" then
            ui.close_child(w)
            game_window.resume()
        elseif event == "pressed" then
            on_button(w, ui.sender_id(sender))
        end
    end
end

pause_menu = pause_menu or {}
closes_on_keys(pause_menu, function(w, id)
    if id == "resume" then
        ui.close_child(w)
        game_window.resume()
    elseif id == "options" then
        local parent = w.GetParentWindow()
        ui.close_child(w)
        options_menu.fill_volumes(ui.open_child(parent, "game_options_menu"))
    elseif id == "main_menu" then
        menus.main()
    end
end)

-- The pause menu's options, as the main menu's: Apply (and Enter) keeps the volumes, Cancel (and
-- Escape) goes back to those last kept; either returns to the pause menu.
game_options_menu = game_options_menu or {}
function game_options_menu.OnChildAction(w, event, sender)
    local id = ui.sender_id(sender)
    local keep = event == "key_down_enter" or (event == "pressed" and id == "apply")
    local cancel = event == "key_down_escape" or (event == "pressed" and id == "back")
    if event == "value_changed" then
        options_menu.volumes(w)
    elseif keep or cancel then
        if keep then
            options_menu.volumes(w)
            game_data.save_options()
        else
            ui.try("restore options", function() game_data.options().RestoreOptions() end)
        end
        local parent = w.GetParentWindow()
        ui.close_child(w)
        ui.open_child(parent, "pause_menu")
    end
end

win_menu = win_menu or {}
closes_on_keys(win_menu, function(w, id)
    if id == "main_menu" then menus.main() end
end)
local function finished_game_keys(tbl)
    local buttons = tbl.OnChildAction
    function tbl.OnChildAction(w, event, sender)
        if event == "key_down_enter" or event == "key_down_escape" then menus.main() return end
        buttons(w, event, sender)
    end
end
finished_game_keys(win_menu)

lose_menu = lose_menu or {}
closes_on_keys(lose_menu, function(w, id)
    if id == "retry" and flow.campaign then
        flow.start_campaign(flow.campaign)
    elseif id == "main_menu" then
        menus.main()
    end
end)
finished_game_keys(lose_menu)

-- Whether the game window runs a test play: modally over the level editor (it has a parent window).
function game_window.in_test_play(game)
    return game ~= nil and ui.try("test play", function() return game.GetParentWindow() end) ~= nil
end

-- In a test play the game window runs modally over the level editor (it has a parent window): every
-- choice of the lose menu ends that run with 0, unpaused, and the editor comes back.
function game_window.end_test_play(menu)
    local game = ui.try("test play", function() return menu.GetParentWindow() end)
    if not game_window.in_test_play(game) then return false end
    ui.close_child(menu)
    ui.try("resume", function() tarn.ConvertToGameWindow(game).PauseGame(false) end)
    ui.try("end test play", function() game.EndModal(0) end)
    return true
end
local lose_choices = lose_menu.OnChildAction
function lose_menu.OnChildAction(w, event, sender)
    if (event == "pressed" or event == "key_down_enter" or event == "key_down_escape") and
        game_window.end_test_play(w) then
        return
    end
    lose_choices(w, event, sender)
end

-- Called once per whole second of level time.
game = game or {}
function game.update()
end

-- ---------------------------------------------------------------------------------------------
-- Bonuses: every bonus kind's "script" in properties/bonuses.xml is one of these, called with its id.

bonus = bonus or {}

-- What each kind makes: an effect of effects.xml, put on the level or on the board.
bonus.kinds = {
    fast_ball = {level = "fast_ball_effect"},
    slow_ball = {level = "slow_ball_effect"},
    shrink_ball = {level = "shrink_ball_effect"},
    grow_ball = {level = "grow_ball_effect"},
    shrink_board = {board = "shrink_board_effect"},
    expand_board = {board = "expand_board_effect"},
    balloons = {level = "balloons_effect"},
    three_ball_split = {level = "three_ball_split_effect"},
    eight_ball_split = {level = "eight_ball_split_effect"},
    super_three_ball_split = {level = "super_three_ball_split_effect"},
    gravitation_ball = {level = "gravitation_ball_effect"},
    anti_gravitation_ball = {level = "anti_gravitation_ball_effect"},
    barrier = {level = "barrier_effect"},
    crazy_ball = {level = "crazy_ball_effect"},
    rail_ball = {level = "rail_ball_effect"},
    fire_ball = {level = "fire_ball_effect"},
    vacuum_ball = {level = "vacuum_ball_effect"},
    detonate_ball = {level = "detonate_ball_effect"},
    gold_ball = {level = "gold_ball_effect"},
    bonus_brick_ball = {level = "bonus_brick_ball_effect"},
    bonus_magnet = {board = "bonus_magnet_effect"},
    indestructible_explosion = {level = "indestructible_explosion_effect"},
    air_ball = {level = "air_ball_effect"},
    aim_ball = {board = "aim_ball_effect"},
    horizontal_lighting = {level = "horizontal_lighting_effect"},
    vertical_lighting = {level = "vertical_lighting_effect"},
    angry_ball = {level = "angry_ball_effect"},
    extra_points = {level = "extra_points_effect"},
    life_loss = {board = "life_loss_effect"},
    mine = {board = "mine_effect"},
    laser_shock = {level = "laser_shock_effect"},
    plasma_ball = {level = "plasma_ball_effect"},
    nuke = {level = "nuke_effect"},
    droid = {board = "droid_effect"},
    force_field = {board = "force_field_effect"},
}

-- Weapons: the board transforms, then carries the weapon effect.
bonus.weapons = {
    balls_magnet = "balls_magnet_effect",
    ball_catcher = "ball_catcher_effect",
    chain_lighting_gun = "chain_lighting_gun_effect",
    rockets = "rockets_effect",
    laser_gun = "laser_gun_effect",
    cannon = "cannon_effect",
    flame_thrower = "flame_thrower_effect",
}

local function make_effect(id)
    return game_data.factory().CreateAndLoadEffect(id)
end

function bonus.apply_bonus_effect(id)
    local kind = bonus.kinds[id]
    if kind == nil then
        ui.log(ERROR, "bonus '" .. tostring(id) .. "' has no effect")
        return
    end
    ui.try("bonus " .. id, function()
        local level = game_data.level()
        if kind.board then
            local board = level.GetBoard()
            if board ~= nil then
                -- The board's own timed effects (its size steps) are no board effects: plain effects of the board.
                local effect = make_effect(kind.board)
                local board_effect = __cast(effect.get(), tarn.CBoardEffect)
                if board_effect ~= nil then board.AddBoardEffect(board_effect) else board.AddEffect(effect) end
            end
        else
            level.AddEffect(make_effect(kind.level))
        end
    end)
end

function bonus.apply_weapon_effect(id)
    local weapon = bonus.weapons[id]
    if weapon == nil then
        ui.log(ERROR, "weapon '" .. tostring(id) .. "' is unknown")
        return
    end
    ui.try("weapon " .. id, function()
        local board = game_data.level().GetBoard()
        if board == nil then return end
        local transform = __cast(make_effect(id .. "_transform_effect").get(), tarn.CWeaponTransformEffect)
        transform.SetWeaponEffectId(weapon)
        board.AddBoardEffect(transform)
    end)
end

function bonus.extra_life()
    ui.try("extra life", function() game_data.level().GetGameWindow().AddLivesToPlayer(1) end)
end

function bonus.warp_level()
    ui.try("warp", function() game_data.level().SetComplete() end)
end

-- ---------------------------------------------------------------------------------------------
-- The hint bubble shown the first time a bonus kind falls.

help_window = help_window or {}

function help_window.fill_bonus_info_window(window, id)
    if window == nil then return false end
    return ui.try("bonus hint", function()
        local settings = ui.settings()
        local description = settings.GetChild("GUI", false).GetChildByAttributeRef("window", "id", "tarn_bonus_info_window", true)
        window.Load(description, settings.GetChild("GUITemplates", false))
        local kind = settings.GetChild("Bonuses", false).GetChildByAttributeRef("bonus", "id", id, false)
        if kind ~= nil then
            -- The name on a line of its own, then what the bonus does.
            local text = ui.string(ui.text(kind.GetValue("bonus_name")))
            local description = ui.text(kind.GetValue("bonus_description"))
            if description ~= "" then text = text .. "\n" .. ui.string(description) end
            ui.set_text(window, "text", text)
            local icon = ui.widget(window, "icon", brio.gui.CImageWidget)
            if icon ~= nil then icon.SetImage(brio.graphics.CImage(ui.text(kind.GetValue("icon")))) end
        end
        return true
    end) or false
end

-- ---------------------------------------------------------------------------------------------
-- Update check: off unless the content names an address (settings "update_url").

update_game = update_game or {}

function update_game.url()
    return ui.text(ui.try("update address", function()
        return ui.settings().GetChild("settings", false).GetValue("update_url")
    end))
end

-- Called after start-up with the widget that hosts background work.
function update_game.check_update_try(app_widget)
    if update_game.url() == "" then return end
    update_game.try(app_widget)
end

-- Asks the version list for a newer version (also Ctrl+Alt+U with cheats on).
function update_game.try(host)
    local url = update_game.url()
    if url == "" or host == nil then return end
    ui.try("update check", function()
        local version = ui.settings().GetChild("version", false)
        local current = brio.misc.IntVector(tonumber(ui.text(version.GetValue("x"))) or 0, tonumber(ui.text(version.GetValue("y"))) or 0)
        local checker = tarn.CNewVersionChecker("update_checker", url, current)
        host.AddWidget(tarn.CNewVersionCheckerPtrT(checker))
    end)
end

-- ---------------------------------------------------------------------------------------------

menus.main()
