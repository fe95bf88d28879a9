#pragma once
// Questions about the state of a company year that the year-end dialogs ask
// before they post.

// Whether an account of groups 6 or 7 keeps a balance in the year (every
// journal counted): closing it would carry income and expenses into the
// next year. nAnio 0 is the company year; false when it cannot be read
// (the services object has reported why).
bool ResultadosSinRegularizar(int nAnio = 0);
