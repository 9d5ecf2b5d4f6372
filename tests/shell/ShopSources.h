#pragma once

// The class Product of package "shop", the second class of the two-class shop projects
// that the frame tests open (a Main that uses it beside it).
inline constexpr char kShopProduct[] = "package shop;\n"
                                       "\n"
                                       "public class Product {\n"
                                       "    private final String name;\n"
                                       "    private final int price;\n"
                                       "\n"
                                       "    public Product(String name, int price) {\n"
                                       "        this.name = name;\n"
                                       "        this.price = price;\n"
                                       "    }\n"
                                       "\n"
                                       "    public String getName() {\n"
                                       "        return name;\n"
                                       "    }\n"
                                       "\n"
                                       "    public int getPrice() {\n"
                                       "        return price;\n"
                                       "    }\n"
                                       "}\n";
