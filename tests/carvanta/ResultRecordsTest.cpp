/*
 * Pins down the value types that carry the inputs and results of one recognition: the status
 * codes, an image record with three points, the pair of input paths, the pair of image records and
 * the contour data. The records to copy come from filledImage, which derives path and weight from
 * the id, or from FixedImageOutput, whose getters return constants. Several tests copy an object
 * through a constructor that takes a pointer to the source, then change the source and check that
 * the copy stays as it was. RecognitionOutput is also tested for ownership: it holds its own
 * copies, and the caller's objects stay alive and unchanged.
 */
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "carvanta/CoreModels/RecognitionOutput.h"

#include "samples/CounterSnapshot.h"
#include "support/PointCheck.h"

#include <gtest/gtest.h>

using PointCheck::expectPoint;

namespace
{
// Another implementation of the interface, to copy from; it counts how it
// is destroyed.
class FixedImageOutput : public iImageOutput
{
public:
    // The counter is optional and belongs to the caller. It must outlive this object, because the
    // destructor writes through the pointer.
    explicit FixedImageOutput(int* destroyed = nullptr) : destroyed(destroyed) {}
    ~FixedImageOutput() override
    {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
    // The setters drop their argument and the getters return constants, so a copy that holds these
    // values has read them through the interface.
    void setPath(QString) override {}
    QString getPath() override { return "C:\\images\\a.png"; }
    void setPoint1(RecognizedPoint) override {}
    RecognizedPoint getPoint1() override { return {1.5, 2.5, 80}; }
    void setPoint2(RecognizedPoint) override {}
    RecognizedPoint getPoint2() override { return {3.0, 4.0, 60}; }
    void setPoint3(RecognizedPoint) override {}
    RecognizedPoint getPoint3() override { return {-1.0, -1.0, 0}; }
    int getId() override { return 1234; }
    void setId(int) override {}
    int getWeight() override { return 56; }
    void setWeight(int) override {}
    Carvanta::Status::Code getStatusCode() override { return Carvanta::Status::StatusLabelMismatch; }
    void setStatusCode(Carvanta::Status::Code) override {}

private:
    int* destroyed;
};

// Swapped or lost fields show up, because the points differ from each other and the weight is the
// id plus 1: id 7 gives the path "image7" and weight 8. StatusWeightMissing differs from the
// StatusOk of a new image, so a status that was not copied is noticed too.
ImageOutput filledImage(int id)
{
    ImageOutput image;
    image.setPath("image" + QString::number(id));
    image.setPoint1({10.0, 20.0, 90});
    image.setPoint2({11.0, 21.0, 70});
    image.setPoint3({12.0, 22.0, 50});
    image.setId(id);
    image.setWeight(id + 1);
    image.setStatusCode(Carvanta::Status::StatusWeightMissing);
    return image;
}
}

TEST(StatusCode, KeepsItsIntegerValues)
{
    EXPECT_EQ(Carvanta::Status::StatusOk, 1);
    EXPECT_EQ(Carvanta::Status::StatusWrongSize, -1);
    EXPECT_EQ(Carvanta::Status::StatusLabelMismatch, -2);
    EXPECT_EQ(Carvanta::Status::StatusIdMissing, 10);
    EXPECT_EQ(Carvanta::Status::StatusWeightMissing, 11);
    // The values alone don't fix the width, which a compiler may choose for an enum without a
    // fixed underlying type.
    EXPECT_EQ(sizeof(Carvanta::Status::Code), sizeof(int));

    ImageOutput image;
    for (Carvanta::Status::Code code :
         {Carvanta::Status::StatusOk, Carvanta::Status::StatusWrongSize, Carvanta::Status::StatusLabelMismatch,
          Carvanta::Status::StatusIdMissing, Carvanta::Status::StatusWeightMissing}) {
        image.setStatusCode(code);
        // Reading through the base pointer checks the virtual getter, the way code that knows only
        // the interface gets the status.
        iImageOutput* face = &image;
        EXPECT_EQ(static_cast<int>(face->getStatusCode()), static_cast<int>(code));
    }
}

TEST(ImageOutput, StartsWithoutIdWeightOrPointsAndAccepted)
{
    ImageOutput image;
    // A new image reports StatusOk while id and weight are still -1, so the status alone doesn't
    // tell that anything was read.
    EXPECT_EQ(image.getId(), -1);
    EXPECT_EQ(image.getWeight(), -1);
    EXPECT_EQ(image.getStatusCode(), Carvanta::Status::StatusOk);
    EXPECT_TRUE(image.getPath().isEmpty());
}

TEST(ImageOutput, NewPointsStartNotFoundInsteadOfUninitialised)
{
    ImageOutput image;
    // With -1 as coordinates, a point that was not set can be told from one found at the origin.
    expectPoint(image.getPoint1(), -1.0, -1.0, 0);
    expectPoint(image.getPoint2(), -1.0, -1.0, 0);
    expectPoint(image.getPoint3(), -1.0, -1.0, 0);
}

TEST(ImageOutput, StoresEachValueOnItsOwn)
{
    ImageOutput image = filledImage(7);
    EXPECT_EQ(image.getPath(), "image7");
    expectPoint(image.getPoint1(), 10.0, 20.0, 90);
    expectPoint(image.getPoint2(), 11.0, 21.0, 70);
    expectPoint(image.getPoint3(), 12.0, 22.0, 50);
    EXPECT_EQ(image.getId(), 7);
    EXPECT_EQ(image.getWeight(), 8);
    EXPECT_EQ(image.getStatusCode(), Carvanta::Status::StatusWeightMissing);
}

TEST(ImageOutput, CopiesAllSevenValuesOfAnyImplementation)
{
    FixedImageOutput other;
    // The source is no ImageOutput, so the constructor has to go through the getters of
    // iImageOutput instead of copying members.
    ImageOutput copy(&other);
    EXPECT_EQ(copy.getPath(), "C:\\images\\a.png");
    expectPoint(copy.getPoint1(), 1.5, 2.5, 80);
    expectPoint(copy.getPoint2(), 3.0, 4.0, 60);
    expectPoint(copy.getPoint3(), -1.0, -1.0, 0);
    EXPECT_EQ(copy.getId(), 1234);
    EXPECT_EQ(copy.getWeight(), 56);
    EXPECT_EQ(copy.getStatusCode(), Carvanta::Status::StatusLabelMismatch);

    ImageOutput source = filledImage(3);
    ImageOutput second(&source);
    // Changes made after the copy must not reach it: 99 and "changed" stay in the source alone.
    source.setId(99);
    source.setPath("changed");
    EXPECT_EQ(second.getId(), 3);
    EXPECT_EQ(second.getPath(), "image3");
}

TEST(RecognitionInput, HoldsAndCopiesTheTwoPaths)
{
    RecognitionInput input;
    EXPECT_TRUE(input.getPath1().isEmpty());
    EXPECT_TRUE(input.getPath2().isEmpty());
    input.setPath1("first.png");
    input.setPath2("second.png");
    RecognitionInput copy(&input);
    input.setPath1("other.png");
    EXPECT_EQ(copy.getPath1(), "first.png");
    EXPECT_EQ(copy.getPath2(), "second.png");
}

TEST(RecognitionOutput, HoldsDeepCopiesAndReplacesThemOnEachSet)
{
    RecognitionOutput output;
    EXPECT_EQ(output.getImage1(), nullptr);
    EXPECT_EQ(output.getImage2(), nullptr);

    ImageOutput first = filledImage(1);
    output.setImage1(&first);
    // This pointer refers to the held object, which the next setImage1 replaces. It is therefore
    // not used after that call; later checks ask the getter again.
    iImageOutput* held = output.getImage1();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &first);
    EXPECT_EQ(held->getId(), 1);

    // The second copy replaces the first; the caller's images stay its own.
    ImageOutput second = filledImage(2);
    output.setImage1(&second);
    EXPECT_EQ(output.getImage1()->getId(), 2);
    EXPECT_EQ(output.getImage1()->getPath(), "image2");
    EXPECT_EQ(first.getId(), 1);
    EXPECT_EQ(second.getId(), 2);
    EXPECT_EQ(output.getImage2(), nullptr);

    output.setImage2(&first);
    EXPECT_EQ(output.getImage2()->getId(), 1);
    EXPECT_EQ(output.getImage1()->getId(), 2);
}

TEST(RecognitionOutput, SetWithTheImageItHoldsKeepsAnIntactCopy)
{
    RecognitionOutput output;
    ImageOutput source = filledImage(5);
    output.setImage1(&source);
    output.setImage2(&source);
    // The argument is the very object that the setter replaces. A setter that deleted the held
    // image before copying it would read freed memory here.
    output.setImage1(output.getImage1());
    output.setImage2(output.getImage2());
    EXPECT_EQ(output.getImage1()->getId(), 5);
    EXPECT_EQ(output.getImage1()->getPath(), "image5");
    expectPoint(output.getImage1()->getPoint3(), 12.0, 22.0, 50);
    EXPECT_EQ(output.getImage2()->getWeight(), 6);
}

TEST(RecognitionOutput, CopyConstructorCopiesBothImages)
{
    RecognitionOutput output;
    ImageOutput a = filledImage(1);
    FixedImageOutput b;
    output.setImage1(&a);
    output.setImage2(&b);
    RecognitionOutput copy(&output);
    // Different addresses show that each output has images of its own. If they shared them, both
    // destructors would free the same object.
    EXPECT_NE(copy.getImage1(), output.getImage1());
    EXPECT_EQ(copy.getImage1()->getId(), 1);
    EXPECT_EQ(copy.getImage2()->getId(), 1234);
    EXPECT_EQ(copy.getImage2()->getStatusCode(), Carvanta::Status::StatusLabelMismatch);
}

TEST(RecognitionOutput, DeletesOnlyTheImagesItHolds)
{
    // Under the leak checker: one held image is freed, none is freed twice,
    // and what the caller handed in is untouched.
    int destroyed = 0;
    // Counts only the end of handedIn itself, which comes after the checks. The counter is
    // declared first, so it still exists when that destructor increments it.
    FixedImageOutput handedIn(&destroyed);
    {
        RecognitionOutput output;
        output.setImage1(&handedIn);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(handedIn.getId(), 1234);
}

TEST(FindPointData, StartsAtTheOriginWithoutContour)
{
    FindPointData data;
    EXPECT_EQ(data.getPoint(), cv::Point(0, 0));
    EXPECT_TRUE(data.getAllData()->empty());
    // Without a contour the list is empty but present, whereas there is no first contour to point
    // to.
    EXPECT_EQ(data.getFirstData(), nullptr);
    data.setPoint(cv::Point(-1, -1));
    EXPECT_EQ(data.getPoint(), cv::Point(-1, -1));
}

TEST(FindPointData, CopyIsDeepAndIndependent)
{
    FindPointData original;
    original.setContour(std::vector<std::vector<cv::Point>>{{{1, 2}, {3, 4}}, {{5, 6}}});
    original.setPoint(cv::Point(7, 8));
    FindPointData copy(&original);
    EXPECT_EQ(*copy.getAllData(), *original.getAllData());
    EXPECT_EQ(copy.getPoint(), cv::Point(7, 8));

    // Independence is checked both ways: the original changes a point in place, and the copy gains
    // a third contour. The copy must still start with (1, 2), and the original must still have two
    // contours.
    original.getAllData()->at(0).at(0) = cv::Point(100, 100);
    original.setPoint(cv::Point(-1, -1));
    copy.getAllData()->push_back({{9, 9}});
    EXPECT_EQ(copy.getAllData()->at(0).at(0), cv::Point(1, 2));
    EXPECT_EQ(copy.getPoint(), cv::Point(7, 8));
    EXPECT_EQ(original.getAllData()->size(), 2u);
}

TEST(FindPointData, IsCountedUnderItsOwnNameAndDeletedThroughItsBase)
{
    CounterSnapshot counts;
    ContourOpenCV* data = new FindPointData;
    // The object counts once under its own type and not under ContourOpenCV as well, although the
    // base constructor runs for it too.
    EXPECT_EQ(counts.changes().value("FindPointData"), 1);
    EXPECT_EQ(counts.changes().value("ContourOpenCV"), 0);
    static_cast<FindPointData*>(data)->setContour(std::vector<cv::Point>{{1, 1}});
    // Deleting through the base pointer relies on a virtual destructor; it must release the
    // contour set above and bring the count back.
    delete data;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
