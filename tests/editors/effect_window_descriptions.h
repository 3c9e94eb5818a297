// Small descriptions of the effect windows the editors' tests open: the controls every effect-list
// dialog looks up, and the floating effect's change window.
#pragma once

#include <string>

namespace tarn::test {

/// The lists of the template's and the free effects, their buttons, OK and Cancel (a 300 by 200
/// window); each dialog adds what it has of its own.
inline std::string EffectListWindow(const std::string& id, const std::string& ownControls = "") {
    return R"(<window id=")" + id + R"(" width="300" height="200">
      <list_widget id="brick_effect_list" list_template="list" x="10" y="10" width="100" height="100"/>
      <list_widget id="free_effect_list" list_template="list" x="150" y="10" width="100" height="100"/>
      <button_widget id="add_effect_to_brick_button" x="120" y="10" width="20" height="20"/>
      <button_widget id="remove_effect_from_brick_button" x="120" y="40" width="20" height="20"/>
      <button_widget id="edit_effect_button" x="10" y="120" width="40" height="20"/>
      <button_widget id="ok" x="10" y="170" width="40" height="20"/>
      <button_widget id="cancel" x="60" y="170" width="40" height="20"/>)" +
           ownControls + "</window>";
}

/// "float_change_window" with its period, amplitude and direction.
inline const char* const FloatChangeWindow = R"(
    <window id="float_change_window" width="200" height="100">
      <edit_widget id="float_period_edit" edit_template="edit" x="10" y="10" width="80" height="12"/>
      <edit_widget id="float_amplitude_edit" edit_template="edit" x="10" y="30" width="80" height="12"/>
      <checkbox_widget id="float_clockwise_checkbox" x="10" y="50" width="10" height="10"/>
      <button_widget id="float_ok_button" x="10" y="70" width="40" height="20"/>
      <button_widget id="float_cancel_button" x="60" y="70" width="40" height="20"/>
    </window>)";

}  // namespace tarn::test
