/* A host written in C, as a C host uses the library: the public header
 * alone, Recognize on a sample pair in the working directory (written there
 * by carvanta-make-sample with its defaults) and StrReplace. Exits with 0
 * when every check holds; each failed check is named on standard error. */
#include "carvanta/Recognize.h"

#include <stdio.h>
#include <string.h>
#include <uchar.h>

static int failures = 0;

static void expect(int holds, const char* what)
{
    if (!holds) {
        fprintf(stderr, "C host: check failed: %s\n", what);
        ++failures;
    }
}

/* char16_t is the 16-bit unsigned type the file-name parameters take. */
static const char16_t image1[] = u"image 1.png";
static const char16_t image2[] = u"Bild \u00e4 2.png";
static const char16_t missing[] = u"missing.png";

static int isFound(const RecognizeResultPoint* point)
{
    return point->confidence > 0 && point->x >= 0 && point->y >= 0;
}

static void recognizeSamplePair(void)
{
    RecognizeResult record;
    int point;
    memset(&record, 0, sizeof record);
    Recognize(image1, image2, &record);
    expect(record.flag == 1, "the sample pair fills the record");
    expect(record.statusCode[0] == 1 && record.statusCode[1] == 1, "both images are accepted");
    expect(record.id[0] == 1234 && record.id[1] == 1234, "the identifiers are read");
    expect(record.weight[0] == 56 && record.weight[1] == 56, "the weights are read");
    expect(isFound(&record.points[0][0]) && isFound(&record.points[0][1]), "image 1: skin and fat found");
    expect(record.points[0][2].x == -1.0 && record.points[0][2].y == -1.0 && record.points[0][2].confidence == 0,
           "image 1: no meat point");
    for (point = 0; point < 3; ++point) {
        expect(isFound(&record.points[1][point]), "image 2: skin, fat and meat found");
    }
}

/* A failed analysis writes the flag -1 and leaves every other byte. */
static void recognizeFailure(const char16_t* path1, const char16_t* path2, const char* what)
{
    RecognizeResult record;
    RecognizeResult before;
    memset(&record, 0x5A, sizeof record);
    memcpy(&before, &record, sizeof record);
    Recognize(path1, path2, &record);
    expect(record.flag == -1, what);
    record.flag = before.flag;
    expect(memcmp(&record, &before, sizeof record) == 0, "a failed analysis writes the flag alone");
}

static void strReplace(void)
{
    expect(strcmp(StrReplace("a-b-c", "-", "+"), "a+b+c") == 0, "StrReplace replaces every occurrence");
    expect(strcmp(StrReplace("a-b-c", "x", "+"), "a-b-c") == 0, "StrReplace keeps a text without the before");
    expect(strcmp(StrReplace("Gr\xC3\xB6\xC3\x9F" "e", "\xC3\xB6", "oe"), "Groe\xC3\x9F" "e") == 0,
           "StrReplace works on UTF-8");
    expect(strcmp(StrReplace(NULL, "-", "+"), "") == 0, "StrReplace reads a NULL text as empty");
}

int main(void)
{
    recognizeSamplePair();
    recognizeFailure(image1, missing, "a missing image 2 gives the flag -1");
    recognizeFailure(NULL, NULL, "NULL paths give the flag -1");
    Recognize(image1, image2, NULL);
    strReplace();
    return failures == 0 ? 0 : 1;
}
