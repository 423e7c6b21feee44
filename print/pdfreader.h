#pragma once
// CPdfReader: reads the PDF files the program writes itself (print/
// pdfwriter.h) - classic cross-reference table and trailer, page tree with
// inherited media boxes, uncompressed or ASCII85 content streams with the
// operators the writer emits, the standard Helvetica fonts, palette, RGB
// and JPEG images, and an outline. Anything outside that (object streams,
// cross-reference streams, Flate or other filters, embedded or non-standard
// fonts) makes Load return false; so does a broken file. Every count,
// length, offset and nesting depth is checked against the file.
//
// Coordinates of the page contents are PDF points, y upwards from the
// page's bottom-left corner.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

// One drawing operation of a page.
struct CPdfOp {
    enum Kind {
        LINE,
        STROKE_RECT,
        FILL_RECT,
        TEXT,
        IMAGE
    };
    Kind kind = LINE;
    // LINE: (x1, y1) to (x2, y2). Rectangles and images: x1, y1 the lower
    // left corner, x2, y2 the upper right. TEXT: x1, y1 the baseline start.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    COLORREF color = 0;  // stroke colour for lines and frames, fill else
    double lineWidth = 1;
    bool bold = false;  // TEXT: Helvetica-Bold
    double size = 0;    // TEXT: font size in points
    std::string text;   // TEXT: the shown bytes, Windows-1252
    int image = -1;     // IMAGE: index into the reader's images
};

// An image of the file, decoded as far as the reader goes: JPEG bytes stay
// as they are; other images are 8-bit RGB triples, rows from the top.
struct CPdfImage {
    int width = 0;
    int height = 0;
    bool jpeg = false;
    std::vector<uint8_t> data;
};

struct CPdfOutlineEntry {
    CString title;  // Windows-1252
    int page = 0;   // from 1; 0 when the entry names no page of the file
};

class CPdfReader {
public:
    CPdfReader();
    ~CPdfReader();
    CPdfReader(const CPdfReader&) = delete;
    CPdfReader& operator=(const CPdfReader&) = delete;

    // The file's bytes are copied; false for anything outside the subset.
    bool Load(const uint8_t* data, size_t size);
    bool LoadFile(const char* path);
    void Close();
    bool IsLoaded() const { return m_loaded; }

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // Media box width and height in points of a page from 1; false outside.
    bool GetPageSize(int page, double& width, double& height) const;
    // The page's drawing operations (page from 1), read at the first call;
    // false when the page does not exist or its content is broken.
    bool GetPageOps(int page, const std::vector<CPdfOp>*& ops);
    // The texts of a page in drawing order, one per text operation.
    bool GetPageTexts(int page, std::vector<std::string>& texts);
    const CPdfImage* GetImage(int index) const;
    const std::vector<CPdfOutlineEntry>& GetOutlines() const { return m_outlines; }
    // Why the last Load failed (for tests and logs; not shown to users).
    const std::string& GetError() const { return m_error; }

    struct Object;

private:
    struct Page;
    bool Fail(const char* why);
    bool ReadXref(size_t offset, int depth);
    std::shared_ptr<Object> Resolve(const std::shared_ptr<Object>& object, int depth = 0);
    std::shared_ptr<Object> GetObject(int number, int depth = 0);
    bool WalkPages(const std::shared_ptr<Object>& node, int depth, const std::shared_ptr<Object>& mediaBox,
                   const std::shared_ptr<Object>& resources);
    bool CheckPage(Page& page);
    bool StreamData(const std::shared_ptr<Object>& stream, std::string& out);
    bool ReadContent(Page& page);
    int ImageOf(Page& page, const std::string& name);
    void ReadOutlines(const std::shared_ptr<Object>& first, int depth, int& budget);
    int PageOfDestination(const std::shared_ptr<Object>& destination);

    std::string m_data;
    std::map<int, size_t> m_offsets;  // object number -> byte offset
    std::map<int, std::shared_ptr<Object>> m_cache;
    std::vector<int> m_resolving;  // objects being read (a /Length cycle)
    std::vector<int> m_pagePath;   // page tree nodes from the root (a cycle)
    int m_root = 0;
    std::vector<std::unique_ptr<Page>> m_pages;
    std::vector<CPdfImage> m_images;
    std::map<int, int> m_imageOfObject;
    std::vector<CPdfOutlineEntry> m_outlines;
    std::string m_error;
    bool m_loaded = false;
};

// PDF's ASCII85 filter backwards: false for a character outside the
// alphabet, a "z" inside a group or a missing "~>".
bool Ascii85Decode(const char* text, size_t size, std::string& out);
