VESKBOOK 1
A1 = =SEARCH("*a*a*a*a*a*b",REPT("a",100))
A2 = =MATCH("*a*a*a*a*a*b",A3:A4,0)
A3 = =REPT("a",200)
end
