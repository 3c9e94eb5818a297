// The description of the bonus drop table window as the window tests load it (the brick template
// editor's own tests and the level editor's brick dialog, which opens it).
#pragma once

namespace tarn::be::test {

inline const char* const BonusChangeWindowDescription = R"(
    <window id="brick_template_editor_bonus_change_window" width="300" height="300">
      <table_widget id="bonus_table_widget" x="10" y="10" width="280" height="200">
        <row>
          <cell width="120" height="14"><combobox_widget combobox_template="combo" width="118" height="12"/></cell>
          <cell width="60" height="14"><edit_widget edit_template="edit" width="58" height="12"/></cell>
          <cell width="20" height="14"><button_widget width="18" height="12"/></cell>
        </row>
      </table_widget>
      <label_widget id="chance_label" x="10" y="220" width="60" height="12"/>
      <button_widget id="add_button" x="100" y="220" width="40" height="20"/>
      <button_widget id="ok_button" x="10" y="260" width="40" height="20"/>
      <button_widget id="cancel_button" x="60" y="260" width="40" height="20"/>
    </window>)";

}  // namespace tarn::be::test
