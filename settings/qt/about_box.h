// The About box (menu item About KESTRELIX): version, authors and licence.
#pragma once

void open_about_box();
