#pragma once

// Thrown (by value) inside a background job or a parse when its stop flag is set;
// the worker's thread procedure catches it around the job.
class KillThreadException
{
};
