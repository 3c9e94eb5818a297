-- Entry script of the game, run once loading has finished.
-- The menus and the game flow are built on top of this file.

update_game = update_game or {}

-- Called by the application after start-up with the widget that hosts background work.
function update_game.check_update_try(app_widget)
end
