#pragma once
#include <string>

// Where the driver's screenshot command may write a picture: a file ending in
// .png (no save file does), named without NUL characters, not a link or
// anything but a regular file, and outside the asset folders, whose pictures
// are the game's own. Returns the absolute path to write; throws
// engine::DriverError saying why not.
std::string screenshotPath(const std::string& requested);
