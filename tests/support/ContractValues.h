#pragma once

class Result;

// The inputs that the rows of one StepContract table publish: one Values
// object for the whole table, reset before every publish, so that each
// refused run starts from the same values and expectUntouched can compare
// them. Values has reset() and publish(Result&).
template <class Values>
struct ContractValues
{
    static Values& values()
    {
        static Values shared;
        return shared;
    }

    static void publishFresh(Result& result)
    {
        values().reset();
        values().publish(result);
    }
};
