<%@ page import="java.util.*" %>
<html><body>
<div a1="x" a2="y" onclick="f()" class="c"><%= i %> <%= i %> <%= u.v().w().x %></div>
<p zz="1" zz="2" bogus>
<%= i %><%= j %><%= list.size().nothing() %>
<img src="a.png" madeup="1"><%= new ArrayList<String>().get(0).lengthh() %>
</body></html>
