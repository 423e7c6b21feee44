#pragma once
// Places of the settings page's tile pictures in its strip (bitmap 142),
// one table for the page and for tools/draw_bitmaps.py, which reads these
// lines to draw each picture in its place. Places not named stay plain.

enum SettingsTileImage {
    TILE_IMAGE_CLOUD = 0,
    TILE_IMAGE_BASIC_SETTINGS = 4,
    TILE_IMAGE_CONTACT_GROUPS = 7,
    TILE_IMAGE_CUSTOMIZE_VIEW = 8,
    TILE_IMAGE_PRINT_OPTIONS = 10,
    TILE_IMAGE_IMPORT_CONTACTS = 11,
    TILE_IMAGE_INTERNET_UPDATE = 12,
    TILE_IMAGE_CUSTOMIZE_HOME = 13,
    TILE_IMAGE_TAKE_OVER_DATA = 14,
    TILE_IMAGE_LANGUAGE = 15,
    TILE_IMAGE_BACKUP_OR_RESTORE = 16,
    TILE_IMAGE_MANUAL = 17,
};
