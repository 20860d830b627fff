// SPDX-License-Identifier: MIT
//
// The same dialogue written the textbook way, for comparison: standard
// streams synchronised with C stdio and standard input tied to standard
// output, so every read first flushes the prompt with a system call.

#include <iostream>
#include <string>

int main()
{
    std::string nome;
    int eta = 0;
    int risp = 0;
    int conta = 0;

    do {
        std::cout << "Nome: ";
        std::cin >> nome;
        std::cout << "Eta': ";
        std::cin >> eta;
        if (eta > 17) {
            ++conta;
        }
        std::cout << "Elenco finito: 0=no, 1 = si ? ";
        std::cin >> risp;
    } while (risp == 0 && std::cin); // stops at the end of input too

    std::cout << "I maggiorenni sono = " << conta << std::endl;
    return 0;
}
