// The configuration file kestrelix.ini: read once at start-up, written at exit.
#pragma once

// Fills `settings` from the file, or with the defaults when there is none.
void load_config_file();
void write_config_file();
